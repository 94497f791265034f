// The line end of the program's standard error as a death test receives it.
// GoogleTest reads what the child wrote in text mode on Windows, where the
// program's CR LF arrives as LF; elsewhere it arrives as written.
#pragma once

#include <string>

namespace benchmk::test_support {

#ifdef _WIN32
inline const std::string kCapturedLineEnd = "\n";
#else
inline const std::string kCapturedLineEnd = "\r\n";
#endif

}  // namespace benchmk::test_support
