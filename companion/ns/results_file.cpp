#include "results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "reporters.h"

namespace benchmk::companion {

namespace {

// The file aside while it is not in place, for the signal handler: a plain
// array, since a handler may only read what is already there.
std::array<char, 4096> pending_aside{};

void RemoveAsideAndEnd(int signal_number) {
  if (pending_aside[0] != '\0') ::unlink(pending_aside.data());
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// A run that ends through exit() before its file is in place (the process of
// a round ended otherwise than with its figures) takes the file aside with it.
void RemoveAsideAtExit() {
  if (pending_aside[0] != '\0') ::unlink(pending_aside.data());
}

void WatchAside(const std::string& aside) {
  if (aside.size() >= pending_aside.size()) return;
  aside.copy(pending_aside.data(), aside.size());
  pending_aside[aside.size()] = '\0';
  std::signal(SIGINT, RemoveAsideAndEnd);
  std::signal(SIGTERM, RemoveAsideAndEnd);
  static const bool at_exit = std::atexit(RemoveAsideAtExit) == 0;
  (void)at_exit;
}

void ForgetAside() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  pending_aside[0] = '\0';
}

// Writes all of `text` to `descriptor`, through short writes and interrupts.
bool WriteAll(int descriptor, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t step = ::write(descriptor, text.data() + written, text.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return false;
    written += static_cast<std::size_t>(step);
  }
  return true;
}

// A reporter of the library's that keeps whatever it writes, from the context
// on, in `results`, whatever stream the library set, and hands it to the
// file at its end.
class KeepingReporter : public benchmark::BenchmarkReporter {
 public:
  KeepingReporter(std::unique_ptr<benchmark::BenchmarkReporter> reporter, std::ostream& results,
                  ResultsFile& file)
      : reporter_(std::move(reporter)), results_(results), file_(file) {}

  bool ReportContext(const benchmark::BenchmarkReporter::Context& context) override {
    reporter_->SetOutputStream(&results_);
    reporter_->SetErrorStream(&results_);
    return reporter_->ReportContext(context);
  }
  void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
    reporter_->ReportRuns(runs);
  }
  void Finalize() override {
    reporter_->Finalize();
    file_.Finish();
  }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> reporter_;
  std::ostream& results_;
  ResultsFile& file_;
};

}  // namespace

std::string_view NullDevice() { return "/dev/null"; }

std::string AsideName(const std::string& path, long process_id) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + "." + std::to_string(process_id) + ".tmp";
}

ResultsFile::ResultsFile(const std::string& path, const std::string& format) : path_(path) {
  struct stat status {};
  const bool in_place = ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
  if (in_place) {
    // A directory is no file to write; anything else is written as it is.
    if (!S_ISDIR(status.st_mode)) descriptor_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    aside_ = AsideName(path, static_cast<long>(::getpid()));
    ::unlink(aside_.c_str());  // one left by an earlier process of this number
    descriptor_ = ::open(aside_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) WatchAside(aside_);
  }
  if (descriptor_ < 0) return;
  // A file gets the console table without colours, as the library writes it.
  reporter_ =
      std::make_unique<KeepingReporter>(MakeReporter(format, false, false), results_, *this);
}

ResultsFile::~ResultsFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!aside_.empty()) {
    ::unlink(aside_.c_str());
    ForgetAside();
  }
}

void ResultsFile::Finish() {
  if (descriptor_ < 0) return;
  const std::string text = results_.str();
  written_ = WriteAll(descriptor_, text);
  written_ = ::close(descriptor_) == 0 && written_;
  descriptor_ = -1;
  if (aside_.empty()) return;
  written_ = written_ && std::rename(aside_.c_str(), path_.c_str()) == 0;
  if (!written_) ::unlink(aside_.c_str());
  ForgetAside();
  aside_.clear();
}

}  // namespace benchmk::companion
