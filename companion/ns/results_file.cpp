#include "results_file.h"

namespace benchmk::companion {

namespace {

// A reporter of the library's that writes to `file` whatever stream the
// library set, and remembers at its end whether the file took it all.
template <typename Reporter>
class FileReporter : public Reporter {
 public:
  template <typename... Options>
  FileReporter(std::ofstream& file, bool& written, Options... options)
      : Reporter(options...), file_(file), written_(written) {}

  // The library sets the reporter's streams to its own (null) file just
  // before the first call; every output starts with the context.
  bool ReportContext(const benchmark::BenchmarkReporter::Context& context) override {
    this->SetOutputStream(&file_);
    this->SetErrorStream(&file_);
    return Reporter::ReportContext(context);
  }

  void Finalize() override {
    Reporter::Finalize();
    file_.flush();
    written_ = file_.good();
  }

 private:
  std::ofstream& file_;
  bool& written_;
};

template <typename Reporter, typename... Options>
std::unique_ptr<benchmark::BenchmarkReporter> MakeReporter(std::ofstream& file, bool& written,
                                                           Options... options) {
  return std::make_unique<FileReporter<Reporter>>(file, written, options...);
}

std::unique_ptr<benchmark::BenchmarkReporter> ReporterFor(const std::string& format,
                                                          std::ofstream& file, bool& written) {
  // A file gets the console table without colours, as the library writes it.
  if (format == "console") {
    return MakeReporter<benchmark::ConsoleReporter>(file, written,
                                                    benchmark::ConsoleReporter::OO_None);
  }
  if (format == "csv") {
    // The library marks its CSV reporter as deprecated but still offers it.
    BENCHMARK_DISABLE_DEPRECATED_WARNING
    return MakeReporter<benchmark::CSVReporter>(file, written);
    BENCHMARK_RESTORE_DEPRECATED_WARNING
  }
  return MakeReporter<benchmark::JSONReporter>(file, written);
}

}  // namespace

std::string_view NullDevice() {
#ifdef _WIN32
  return "NUL";
#else
  return "/dev/null";
#endif
}

ResultsFile::ResultsFile(const std::string& path, const std::string& format) : file_(path) {
  if (file_.is_open()) reporter_ = ReporterFor(format, file_, written_);
}

ResultsFile::~ResultsFile() = default;

bool ResultsFile::Opened() const { return reporter_ != nullptr; }

bool ResultsFile::Written() const { return written_; }

}  // namespace benchmk::companion
