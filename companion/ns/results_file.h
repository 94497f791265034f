// The --benchmark_out file: opened once, by benchmk-ns, and written by a
// reporter of its format that tells at the end whether all it wrote arrived.
//
// The library would open the file again itself, after benchmk-ns checked it;
// a FIFO's reader would then see the end of its input at the check and leave,
// and the library's own open would wait for a reader for ever. So the file is
// opened here only, and the library is handed the null device as its
// --benchmark_out (it takes a file reporter only with that flag set) and
// writes nothing to it: the reporter writes to the file opened here.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace benchmk::companion {

// The path the library is given in place of the user's.
std::string_view NullDevice();

class ResultsFile {
 public:
  // Opens `path` for writing; Opened() says whether that worked.
  ResultsFile(const std::string& path, const std::string& format);
  ResultsFile(const ResultsFile&) = delete;
  ResultsFile& operator=(const ResultsFile&) = delete;
  ~ResultsFile();

  bool Opened() const;
  benchmark::BenchmarkReporter* Reporter() const { return reporter_.get(); }
  // Whether everything the reporter wrote reached the file; true when it
  // was never ended (no benchmark matched, or only the list was asked for).
  bool Written() const;

 private:
  std::ofstream file_;
  bool written_ = true;
  std::unique_ptr<benchmark::BenchmarkReporter> reporter_;
};

}  // namespace benchmk::companion
