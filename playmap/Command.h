#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace campaign {

/// The playmap command, given the arguments after its name. Gives its exit status.
int runPlaymap(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

}  // namespace campaign
