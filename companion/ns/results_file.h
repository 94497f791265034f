// The --benchmark_out file: written by benchmk-ns alone, aside, and put in
// place only when complete.
//
// The library would open the file again itself, after benchmk-ns checked it;
// a FIFO's reader would then see the end of its input at the check and leave,
// and the library's own open would wait for a reader for ever. So the library
// is handed the null device as its --benchmark_out (it takes a file reporter
// only with that flag set) and writes nothing to it: the reporter here keeps
// the results and writes them at the end of the run.
//
// A path that is a regular file, or none yet, gets a new file of its own in
// the same folder (the umask's mode, as any new file), renamed over the path
// once all of it is written: a run that is interrupted, or fails to write,
// leaves the earlier file as it was, and never a file cut short. SIGINT and
// SIGTERM remove the file aside before the process ends by them, and so does
// an exit() before it is in place; after SIGKILL it stays, under a name of
// its own (".NAME.PID.tmp"). Any other
// path (a FIFO, a device) is opened once, at the start, and written in place.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace benchmk::companion {

// The path the library is given in place of the user's.
std::string_view NullDevice();

// The name of the file written aside for `path`, in its folder.
std::string AsideName(const std::string& path, long process_id);

class ResultsFile {
 public:
  // Opens the file aside, or the path itself; Opened() says whether that worked.
  ResultsFile(const std::string& path, const std::string& format);
  ResultsFile(const ResultsFile&) = delete;
  ResultsFile& operator=(const ResultsFile&) = delete;
  // Removes the file aside when it was never put in place.
  ~ResultsFile();

  bool Opened() const { return descriptor_ >= 0; }
  benchmark::BenchmarkReporter* Reporter() const { return reporter_.get(); }
  // Whether everything the reporter wrote reached the file and the file is in
  // place; true when it was never ended (no benchmark matched, or only the
  // list was asked for), and then an earlier file at the path is untouched.
  bool Written() const { return written_; }

  // Writes the results kept so far and puts the file in place: the reporter's end.
  void Finish();

 private:
  std::string path_;
  std::string aside_;  // empty when the path is written in place
  int descriptor_ = -1;
  bool written_ = true;
  std::ostringstream results_;
  std::unique_ptr<benchmark::BenchmarkReporter> reporter_;
};

}  // namespace benchmk::companion
