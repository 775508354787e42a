// The little that the headless engine knows about unit templates.
#pragma once

#include "library/Constants.h"
#include "library/Units.h"

namespace campaign {

enum class UnitKind { infantry, vehicle, plane, ship, bunker, building, mine };

/// Nests count as bunkers; crates and bridges as buildings; guns as vehicles.
UnitKind kindOf(TemplateId templateId);

bool isMobile(TemplateId templateId);
bool isCarrier(TemplateId templateId);
bool isSubmarine(TemplateId templateId);
/// A supply truck or a supply ship.
bool isSupplier(TemplateId templateId);
/// 5 for carriers and battleships, 3 for destroyers and submarines, else 1.
int lengthInTiles(TemplateId templateId);
/// The menu from which a carrier sells the template.
InteractionButton carrierMenuFor(TemplateId templateId);

/// 0 for a unit that is no holder.
int cargoSlots(TemplateId holder);
bool canCarry(TemplateId holder, TemplateId cargo);

}  // namespace campaign
