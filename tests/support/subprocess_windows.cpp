// The Windows way: CreateProcess with inherited handles, each pipe read by a
// thread of its own.
#include "support/subprocess.h"

#ifdef _WIN32

#include <windows.h>

#include <cstring>
#include <string>
#include <thread>

namespace benchmk::test_support {

namespace {

// One argument as the C run-time's parser reads it back: quoted when empty or
// holding blanks or quotes, backslashes before a quote doubled.
std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + '"';
}

// The caller's environment with the added entries, as CreateProcess takes it.
std::string EnvironmentBlock(const std::vector<std::string>& added) {
  std::string block;
  char* inherited = ::GetEnvironmentStringsA();
  for (const char* entry = inherited; entry != nullptr && *entry != '\0';
       entry += std::strlen(entry) + 1) {
    block.append(entry, std::strlen(entry) + 1);
  }
  if (inherited != nullptr) ::FreeEnvironmentStringsA(inherited);
  for (const std::string& entry : added) block.append(entry.c_str(), entry.size() + 1);
  return block + '\0';
}

void ReadAll(HANDLE from, std::string* into) {
  char buffer[4096];
  DWORD count = 0;
  while (::ReadFile(from, buffer, sizeof buffer, &count, nullptr) != 0 && count > 0) {
    into->append(buffer, count);
  }
}

// A pipe whose write end the child inherits.
bool InheritedPipe(HANDLE& read_end, HANDLE& write_end) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (::CreatePipe(&read_end, &write_end, &inherit, 0) == 0) return false;
  ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  return true;
}

}  // namespace

std::vector<std::string> TargetEmulator() { return {}; }

ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options) {
  ProcessOutcome outcome;
  HANDLE out_read = nullptr;
  HANDLE out_write = nullptr;
  HANDLE err_read = nullptr;
  HANDLE err_write = nullptr;
  if (!InheritedPipe(err_read, err_write)) return outcome;
  if (!options.output_path.empty()) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    out_write = ::CreateFileA(
        options.output_path.c_str(), options.output_read_only ? GENERIC_READ : GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
        options.output_read_only ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  } else if (!InheritedPipe(out_read, out_write)) {
    return outcome;
  }
  if (options.closed_pipe && out_read != nullptr) {
    // The reader is gone before the child exists.
    ::CloseHandle(out_read);
    out_read = nullptr;
  }

  std::string command_line = Quoted(program);
  for (const std::string& argument : arguments) command_line += ' ' + Quoted(argument);
  std::string environment = EnvironmentBlock(options.added_environment);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION child{};
  // Under wine64 a child start was once lost in some fifteen runs of the
  // suite: a start that fails is tried three times, and a last failure says why.
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 3 && started == 0; ++attempt) {
    if (attempt > 0) ::Sleep(100);
    started = ::CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                               environment.data(), nullptr, &startup, &child);
  }
  ::CloseHandle(out_write);
  ::CloseHandle(err_write);
  if (started == 0) {
    outcome.standard_error = "CreateProcess failed: error " + std::to_string(::GetLastError());
    if (out_read != nullptr) ::CloseHandle(out_read);
    ::CloseHandle(err_read);
    return outcome;
  }
  ::CloseHandle(child.hThread);

  std::thread output_reader;
  if (out_read != nullptr) output_reader = std::thread(ReadAll, out_read, &outcome.standard_output);
  ReadAll(err_read, &outcome.standard_error);
  if (output_reader.joinable()) output_reader.join();
  if (out_read != nullptr) ::CloseHandle(out_read);
  ::CloseHandle(err_read);

  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  if (::GetExitCodeProcess(child.hProcess, &code) != 0) {
    outcome.exited = true;
    outcome.status = static_cast<int>(code);
  }
  ::CloseHandle(child.hProcess);
  return outcome;
}

}  // namespace benchmk::test_support

#endif  // _WIN32
