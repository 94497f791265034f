// What every output of benchmk-ns says about where its figures come from,
// beside the library's own context (host, date, CPUs, caches, load).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace benchmk::companion {

// The keys added to the context, in this order: benchmk_version, compiler,
// build_type, build_flags, lto, cpu_model, cpus_allowed. The model is that
// of /proc/cpuinfo where the system has it, else that of the system's own
// call (sysctlbyname's machdep.cpu.brand_string or hw.model), else "unknown".
void AddRunContext();

// CPU numbers (ascending) as a list of ranges: "0-3,8"; "unknown" when empty.
std::string CpuList(std::span<const int> cpus);

// The processor's model as /proc/cpuinfo's text names it: the first
// "model name" (x86), "Processor" or "cpu model" line, or the machine type of
// an s390x ("machine = 8561"); empty when the text names none.
std::string CpuModelIn(std::string_view cpuinfo);

}  // namespace benchmk::companion
