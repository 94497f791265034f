// Finding a command by its name, as a shell or ctest finds it.
#pragma once

#include <string>
#include <string_view>

namespace benchmk::test_support {

// The file that `name` names as a command. A name with a slash is a path and
// is taken as it is; any other is looked up in the folders of `search_path`
// (the form of PATH: folders separated by ':', empty ones skipped), and the
// first executable regular file of that name is taken. `name` itself when
// none is found, so that starting it fails with the name in view.
std::string FindProgram(const std::string& name, std::string_view search_path);

}  // namespace benchmk::test_support
