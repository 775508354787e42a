// The little that the headless engine knows about unit templates.
#pragma once

#include "library/Units.h"

namespace campaign {

enum class UnitKind { infantry, vehicle, plane, ship, bunker, building, mine };

/// Nests count as bunkers; crates and bridges as buildings; guns as vehicles.
UnitKind kindOf(TemplateId templateId);

bool isMobile(TemplateId templateId);
bool isCarrier(TemplateId templateId);

/// 0 for a unit that is no holder.
int cargoSlots(TemplateId holder);
bool canCarry(TemplateId holder, TemplateId cargo);

}  // namespace campaign
