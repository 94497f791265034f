/*
 * Collects facts about the build and the processor and hands them to Google Benchmark as text
 * under fixed keys. The build facts are constants, while the model is looked for in the text of
 * /proc/cpuinfo first and through the system's own call second, and the scheduler's affinity mask
 * is shortened to ranges. A lookup that fails yields an empty result, which becomes "unknown" at
 * the end, so neither processor key is left blank.
 */
#include "run_context.h"

#include <benchmark/benchmark.h>

#ifdef __linux__
#include <sched.h>
#endif
#if BENCHMK_HAVE_SYSCTLBYNAME
#include <sys/sysctl.h>
#include <sys/types.h>
#endif

#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "build_context.h"

namespace benchmk::companion {

namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The model as /proc/cpuinfo names it, where the system has that file.
std::string ModelFromProc() {
#if BENCHMK_CPU_MODEL_FROM_PROC
  std::ifstream file("/proc/cpuinfo");
  if (!file.is_open()) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return CpuModelIn(text.str());
#else
  return {};
#endif
}

// The model as the system's own call names it (FreeBSD's and macOS's sysctl).
std::string ModelFromSystem() {
#if BENCHMK_HAVE_SYSCTLBYNAME
  // A key that is missing, or whose value does not fit, makes the call fail, and the next key is
  // tried.
  for (const char* key : {"machdep.cpu.brand_string", "hw.model"}) {
    std::array<char, 256> model{};
    std::size_t size = model.size() - 1;
    if (::sysctlbyname(key, model.data(), &size, nullptr, 0) == 0 && size > 0 && model[0] != 0) {
      return Trimmed(model.data());  // the last byte stays 0
    }
  }
#endif
  return {};
}

std::string CpuModel() {
  if (std::string model = ModelFromProc(); !model.empty()) return model;
  if (std::string model = ModelFromSystem(); !model.empty()) return model;
  return "unknown";
}

// The CPUs this process may run on (taskset, cgroups), where the system
// tells; none elsewhere.
std::vector<int> AllowedCpus() {
  std::vector<int> cpus;
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails when the kernel's mask is larger than `set`; the list then stays empty and
  // CpuList shows "unknown".
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    for (std::size_t cpu = 0; cpu < static_cast<std::size_t>(CPU_SETSIZE); ++cpu) {
      if (CPU_ISSET(cpu, &set)) cpus.push_back(static_cast<int>(cpu));
    }
  }
#endif
  return cpus;
}

}  // namespace

std::string CpuList(std::span<const int> cpus) {
  if (cpus.empty()) return "unknown";
  std::string list;
  std::size_t from = 0;
  while (from < cpus.size()) {
    // One turn takes one run of consecutive numbers: for 0,1,2,3,8 `to` stops at index 3 and gives
    // "0-3", then index 4 stands alone and gives ",8".
    std::size_t to = from;
    while (to + 1 < cpus.size() && cpus[to + 1] == cpus[to] + 1) ++to;
    if (!list.empty()) list += ',';
    list += std::to_string(cpus[from]);
    if (to > from) list += '-' + std::to_string(cpus[to]);
    from = to + 1;
  }
  return list;
}

std::string CpuModelIn(std::string_view cpuinfo) {
  std::string machine;
  std::size_t at = 0;
  while (at < cpuinfo.size()) {
    std::size_t end = cpuinfo.find('\n', at);
    if (end == std::string_view::npos) end = cpuinfo.size();
    const std::string_view line = cpuinfo.substr(at, end - at);
    // Moved on before the line is examined, so that the `continue` below cannot repeat the same
    // line.
    at = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string key = Trimmed(line.substr(0, colon));
    // x86 and others "model name", 32-bit Arm "Processor", MIPS "cpu model",
    // POWER "cpu", RISC-V "uarch".
    if (key == "model name" || key == "Processor" || key == "cpu model" || key == "cpu" ||
        key == "uarch") {
      return Trimmed(line.substr(colon + 1));
    }
    // s390x: "processor 0: version = 00,  identification = ..., machine = 8561".
    const std::size_t type = line.find("machine = ");
    // On x86 the key of "processor : 0" is trimmed to "processor", without the blank asked for
    // here. The first machine type is only remembered, as a later line may still name a model.
    if (machine.empty() && key.rfind("processor ", 0) == 0 && type != std::string_view::npos) {
      const std::string_view rest = line.substr(type + 10);
      machine = "machine " + Trimmed(rest.substr(0, rest.find_first_of(" ,")));
    }
  }
  return machine;
}

// Call this before the benchmarks run: the library reports the context ahead of the first result.
void AddRunContext() {
  benchmark::AddCustomContext("benchmk_version", std::string(kVersion));
  benchmark::AddCustomContext("compiler", std::string(kCompiler));
  benchmark::AddCustomContext("build_type", std::string(kBuildType));
  benchmark::AddCustomContext("build_flags", std::string(kBuildFlags));
  benchmark::AddCustomContext("lto", std::string(kLinkTimeOptimisation));
  benchmark::AddCustomContext("cpu_model", CpuModel());
  const std::vector<int> cpus = AllowedCpus();
  benchmark::AddCustomContext("cpus_allowed", CpuList(cpus));
}

}  // namespace benchmk::companion
