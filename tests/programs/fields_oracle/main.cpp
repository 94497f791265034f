// Runs the field services on cases read from standard input, one per line,
// and prints each result field in hexadecimal, for the differential test.
//
//   MB <source> <destination> <signed 0|1> <shift> <digit limit>
//   MI <field> <signed 0|1> <shift> <digit limit>        (MoveBinary in place)
//   MR <source> <destination> <dropped places>
//   AP <source> <destination>
//   DB <dividend> <divisor> <quotient> <signed 0|1> <rounded 0|1>
//   SR <operand> <result>
//   RB <field> <offset>     (reads the byte at offset from the field's start)
//
// Fields are given as hex bytes in storage order; a destination's hex is its
// content before the call, and its length is the field's length.
//
// Every field has a page of its own between two pages that allow no access,
// and each case runs twice: once with each field's last byte the last byte
// before the protected page above it, once with its first byte the first
// after the protected page below it. A read or write past either end of a
// field therefore faults in one of the two runs; the driver then says on
// standard error which case, field and byte it was and dies by the signal.
// The rest of each field's page holds guard bytes: a call that changes one,
// or changes an operand it only reads, prints "outside" instead of its
// result, and one whose result depends on where its fields lie prints
// "placement"; and each runs through the general service and through the
// calls on fixed lengths (fields/field_shapes.h), and one whose two results
// differ prints "fixed lengths differ". Each result line is flushed as it is
// written, so that the lines read before a fault tell which case was running.
// RB calls no service: it reads one byte outside its field on purpose (offset
// -1 or the field's length), to show that the protected pages still stop
// such a read.
//
//   ARITHMETIC    (prints what the services were built to use and what they use)
//
// answers "asked portable|usual, int128 portable|compiler, division
// portable|hardware": whether the build asked for the portable 128-bit
// integers (BENCHMK_PORTABLE_INT128), and which type and which limb
// division the compiled services really take (fields/wide_integer.h).
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fields/decimal_arithmetic.h"
#include "fields/field_shapes.h"
#include "fields/numeric_moves.h"
#include "fields/wide_integer.h"
#include "shaped_calls.h"

namespace {

using benchmk::fields::Byte;
using benchmk::fields::DivideOptions;
using benchmk::fields::MoveOptions;
using benchmk::fields::Rounding;
using benchmk::fields::Signedness;
namespace shaped = benchmk::fields::shaped;

using Bytes = std::vector<Byte>;

constexpr Byte kGuardByte = 0xA5;
// The most fields a case has.
constexpr std::size_t kSlots = 3;

// Where a field lies in its page.
enum class Placement { kEndAgainstProtectedPage, kStartAgainstProtectedPage };

const char* DescriptionOf(Placement placement) {
  return placement == Placement::kEndAgainstProtectedPage ? "fields end against a protected page"
                                                          : "fields start against a protected page";
}

// The system's memory pages and standard handles: POSIX or Windows.
#ifdef _WIN32
std::size_t PageSize() {
  static const std::size_t size = [] {
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    return std::size_t{system.dwPageSize};
  }();
  return size;
}
void* MapPages(std::size_t bytes) {
  return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}
bool ForbidAccess(void* page) {
  DWORD previous = 0;
  return ::VirtualProtect(page, PageSize(), PAGE_NOACCESS, &previous) != 0;
}
long WriteSome(int handle, std::string_view text) {
  return ::_write(handle, text.data(), static_cast<unsigned>(text.size()));
}
constexpr int kOutput = 1;
constexpr int kError = 2;
#else
std::size_t PageSize() {
  static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}
void* MapPages(std::size_t bytes) {
  void* area = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return area == MAP_FAILED ? nullptr : area;
}
bool ForbidAccess(void* page) { return ::mprotect(page, PageSize(), PROT_NONE) == 0; }
long WriteSome(int handle, std::string_view text) {
  return ::write(handle, text.data(), text.size());
}
constexpr int kOutput = STDOUT_FILENO;
constexpr int kError = STDERR_FILENO;
#endif

// A page of guard bytes, to compare with.
const Byte* GuardPage() {
  static const Bytes page(PageSize(), kGuardByte);
  return page.data();
}

// One field's page with a page that allows no access on each side of it.
class ProtectedSlot {
 public:
  ProtectedSlot() {
    const std::size_t page = PageSize();
    void* area = MapPages(3 * page);
    if (area == nullptr) Fail("mapping pages");
    below_ = static_cast<Byte*>(area);
    open_ = below_ + page;
    above_ = open_ + page;
    if (!ForbidAccess(below_) || !ForbidAccess(above_)) Fail("protecting pages");
  }
  ProtectedSlot(const ProtectedSlot&) = delete;
  ProtectedSlot& operator=(const ProtectedSlot&) = delete;

  // Puts `content` against one of the protected pages, guard bytes in the
  // rest of the open page; `name` is how a fault report calls the field.
  Byte* Place(const Bytes& content, Placement placement, const char* name) {
    // Only the bytes of the field placed before need their guard bytes back,
    // unless a call changed others.
    if (damaged_) {
      std::memset(open_, kGuardByte, PageSize());
    } else {
      std::memset(field_, kGuardByte, length_);
    }
    damaged_ = false;
    if (content.size() > PageSize()) Fail("a field longer than a page");
    length_ = content.size();
    field_ = placement == Placement::kEndAgainstProtectedPage ? above_ - length_ : open_;
    std::memcpy(field_, content.data(), length_);
    name_ = name;
    return field_;
  }
  void Clear() { name_ = nullptr; }

  // Whether every byte of the open page outside the field is a guard byte.
  bool GuardsIntact() {
    const Byte* const guards = GuardPage();
    const std::size_t before = static_cast<std::size_t>(field_ - open_);
    const std::size_t after = static_cast<std::size_t>(above_ - (field_ + length_));
    damaged_ = std::memcmp(open_, guards, before) != 0 ||
               std::memcmp(field_ + length_, guards, after) != 0;
    return !damaged_;
  }
  bool Holds(const Bytes& content) const {
    return content.size() == length_ && std::memcmp(field_, content.data(), length_) == 0;
  }
  std::string Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length_; ++i) {
      text += kDigits[field_[i] >> 4];
      text += kDigits[field_[i] & 0xF];
    }
    return text;
  }

  // How a fault at `address` in one of the protected pages relates to the
  // field, written into `text` without allocating; false when it is in neither.
  bool DescribeFault(std::uintptr_t address, std::string_view& text, char* buffer,
                     std::size_t size) const;

 private:
  [[noreturn]] static void Fail(const char* what) {
    std::perror(what);
    std::exit(2);
  }

  Byte* below_ = nullptr;
  Byte* open_ = nullptr;
  Byte* above_ = nullptr;
  Byte* field_ = nullptr;
  std::size_t length_ = 0;
  bool damaged_ = true;
  const char* name_ = nullptr;
};

// Appends to a fixed buffer; usable in the fault handler.
class FaultText {
 public:
  FaultText(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
  FaultText& operator<<(std::string_view text) {
    for (const char c : text) {
      if (used_ < size_) buffer_[used_++] = c;
    }
    return *this;
  }
  FaultText& operator<<(std::uintptr_t number) {
    char digits[24];
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count != 0) *this << std::string_view(&digits[--count], 1);
    return *this;
  }
  std::string_view Text() const { return {buffer_, used_}; }

 private:
  char* buffer_;
  std::size_t size_;
  std::size_t used_ = 0;
};

bool ProtectedSlot::DescribeFault(std::uintptr_t address, std::string_view& text, char* buffer,
                                  std::size_t size) const {
  if (name_ == nullptr) return false;
  const auto below = reinterpret_cast<std::uintptr_t>(below_);
  const auto start = reinterpret_cast<std::uintptr_t>(field_);
  const auto end = start + length_;
  const auto above = reinterpret_cast<std::uintptr_t>(above_);
  FaultText out(buffer, size);
  if (address >= below && address < below + PageSize()) {
    out << "byte " << start - address << " before the start of the " << name_ << " (length "
        << std::uintptr_t{length_} << ")";
  } else if (address >= above && address < above + PageSize()) {
    out << "byte " << address - end + 1 << " past the end of the " << name_ << " (length "
        << std::uintptr_t{length_} << ")";
  } else {
    return false;
  }
  text = out.Text();
  return true;
}

// The driver's state, for the fault handler.
ProtectedSlot* slots = nullptr;
const std::string* running_case = nullptr;
Placement running_placement = Placement::kEndAgainstProtectedPage;
std::uintptr_t running_number = 0;

void Say(std::string_view text) {
  while (!text.empty()) {
    const long written = WriteSome(kError, text);
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Names the case, the placement and the byte that was touched by the fault
// (a signal, or a Windows exception code).
void ReportFault(std::uintptr_t fault, std::uintptr_t address) {
  char buffer[512];
  FaultText out(buffer, sizeof buffer);
  out << "fault (signal " << fault << ") in case " << running_number << ", "
      << DescriptionOf(running_placement) << ": ";
  std::string_view where = "an address outside every field's pages";
  char detail[256];
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (slots[i].DescribeFault(address, where, detail, sizeof detail)) break;
  }
  out << where << "\n";
  Say(out.Text());
  if (running_case != nullptr) {
    Say("  ");
    Say(*running_case);
    Say("\n");
  }
}

#ifdef _WIN32
// Reports an access violation and ends the process with its code, without
// the system's crash handling.
LONG WINAPI OnException(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return EXCEPTION_CONTINUE_SEARCH;
  ReportFault(record.ExceptionCode, record.ExceptionInformation[1]);
  ::TerminateProcess(::GetCurrentProcess(), record.ExceptionCode);
  return EXCEPTION_CONTINUE_SEARCH;
}

void CatchFaults() {
  // The cases and results are lines of their own, with no carriage returns.
  ::_setmode(0, _O_BINARY);
  ::_setmode(1, _O_BINARY);
  ::AddVectoredExceptionHandler(1, OnException);
}
#else
// Reports the fault, then lets the signal end the process as it would have
// without the handler.
void OnFault(int signal, siginfo_t* info, void*) {
  ReportFault(static_cast<std::uintptr_t>(signal), reinterpret_cast<std::uintptr_t>(info->si_addr));
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void CatchFaults() {
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGSEGV, &action, nullptr);
  ::sigaction(SIGBUS, &action, nullptr);
}
#endif

Bytes FromHex(const std::string& hex) {
  Bytes bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<Byte>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  }
  return bytes;
}

Signedness SignednessOf(int flag) { return flag ? Signedness::kSigned : Signedness::kUnsigned; }

// A field as the services take it.
struct Field {
  Byte* bytes;
  std::size_t length;
};

std::span<Byte> Span(const Field& field) { return {field.bytes, field.length}; }
MoveOptions MoveOptionsOf(const int* n) {
  return {.signedness = SignednessOf(n[0]), .shift = n[1], .digit_limit = n[2]};
}
DivideOptions DivideOptionsOf(const int* n) {
  return {.signedness = SignednessOf(n[0]),
          .rounding = n[1] ? Rounding::kRounded : Rounding::kTruncated};
}

// Each kind of case through the general service and through the calls on
// fixed lengths.
void CallMoveBinary(const Field* f, const int* n) {
  benchmk::fields::MoveBinary(Span(f[0]), Span(f[1]), MoveOptionsOf(n));
}
void ShapedMoveBinary(const Field* f, const int* n) {
  shaped::MoveBinary(Span(f[0]), Span(f[1]), MoveOptionsOf(n));
}
void CallMoveBinaryInPlace(const Field* f, const int* n) {
  benchmk::fields::MoveBinary(Span(f[0]), Span(f[0]), MoveOptionsOf(n));
}
void ShapedMoveBinaryInPlace(const Field* f, const int* n) {
  shaped::MoveBinary(Span(f[0]), Span(f[0]), MoveOptionsOf(n));
}
void CallMoveRounded(const Field* f, const int* n) {
  benchmk::fields::MoveRounded(Span(f[0]), Span(f[1]), {.dropped_places = n[0]});
}
void ShapedMoveRounded(const Field* f, const int* n) {
  shaped::MoveRounded(Span(f[0]), Span(f[1]), {.dropped_places = n[0]});
}
void CallAddPacked(const Field* f, const int*) {
  benchmk::fields::AddPacked(Span(f[0]), Span(f[1]));
}
void ShapedAddPacked(const Field* f, const int*) { shaped::AddPacked(Span(f[0]), Span(f[1])); }
void CallDivideBinary(const Field* f, const int* n) {
  benchmk::fields::DivideBinary(Span(f[0]), Span(f[1]), Span(f[2]), DivideOptionsOf(n));
}
void ShapedDivideBinary(const Field* f, const int* n) {
  shaped::DivideBinary(Span(f[0]), Span(f[1]), Span(f[2]), DivideOptionsOf(n));
}
void CallSquareRoot(const Field* f, const int*) {
  benchmk::fields::SquareRoot(std::span<const Byte, 16>(f[0].bytes, 16),
                              std::span<Byte, 16>(f[1].bytes, 16));
}
void ReadByte(const Field* f, const int* n) {
  [[maybe_unused]] const Byte read = *static_cast<const volatile Byte*>(f[0].bytes + n[0]);
}

// The kinds of case: their fields (the last one is the field written, the
// others are only read), how many numbers follow them, and the call.
struct Kind {
  std::string_view code;
  std::size_t field_count;
  const char* names[kSlots];
  std::size_t number_count;
  void (*call)(const Field* fields, const int* numbers);
  void (*shaped)(const Field* fields, const int* numbers);  // the same on fixed lengths
};

const Kind kKinds[] = {
    {"MB", 2, {"source", "destination"}, 3, CallMoveBinary, ShapedMoveBinary},
    {"MI", 1, {"field"}, 3, CallMoveBinaryInPlace, ShapedMoveBinaryInPlace},
    {"MR", 2, {"source", "destination"}, 1, CallMoveRounded, ShapedMoveRounded},
    {"AP", 2, {"source", "destination"}, 0, CallAddPacked, ShapedAddPacked},
    {"DB", 3, {"dividend", "divisor", "quotient"}, 2, CallDivideBinary, ShapedDivideBinary},
    {"SR", 2, {"operand", "result"}, 0, CallSquareRoot, CallSquareRoot},
    {"RB", 1, {"field"}, 1, ReadByte, ReadByte},
};

struct Case {
  const Kind* kind = nullptr;
  Bytes fields[kSlots];
  int numbers[3] = {};
};

Case Parse(const std::string& line) {
  std::istringstream in(line);
  std::string code;
  in >> code;
  Case c;
  for (const Kind& kind : kKinds) {
    if (kind.code == code) c.kind = &kind;
  }
  if (c.kind == nullptr) return c;
  for (std::size_t i = 0; i < c.kind->field_count; ++i) {
    std::string hex;
    in >> hex;
    c.fields[i] = FromHex(hex);
  }
  for (std::size_t i = 0; i < c.kind->number_count; ++i) in >> c.numbers[i];
  return c;
}

// The written field after one run of the case with its fields placed as
// given, or "outside" when the call changed what it must not.
// Which face of the service a run calls.
enum class Face { kGeneral, kFixedLengths };

std::string RunPlaced(const Case& c, Placement placement, Face face) {
  running_placement = placement;
  const std::size_t count = c.kind->field_count;
  Field fields[kSlots] = {};
  for (std::size_t i = 0; i < count; ++i) {
    fields[i] = {slots[i].Place(c.fields[i], placement, c.kind->names[i]), c.fields[i].size()};
  }
  (face == Face::kGeneral ? c.kind->call : c.kind->shaped)(fields, c.numbers);
  bool outside = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!slots[i].GuardsIntact()) outside = true;
    if (i + 1 < count && !slots[i].Holds(c.fields[i])) outside = true;
  }
  std::string result = outside ? "outside" : slots[count - 1].Hex();
  for (std::size_t i = 0; i < count; ++i) slots[i].Clear();
  return result;
}

std::string RunCase(const std::string& line) {
  const Case c = Parse(line);
  if (c.kind == nullptr) return "unknown";
  std::string results[2][2];
  for (const Face face : {Face::kGeneral, Face::kFixedLengths}) {
    for (const Placement placement :
         {Placement::kEndAgainstProtectedPage, Placement::kStartAgainstProtectedPage}) {
      results[static_cast<int>(face)][static_cast<int>(placement)] = RunPlaced(c, placement, face);
    }
  }
  for (const auto& by_face : results) {
    for (const std::string& result : by_face) {
      if (result == "outside") return "outside";
    }
    if (by_face[0] != by_face[1]) return "placement";
  }
  // The calls on fixed lengths must give exactly what the general service gives.
  return results[0][0] == results[1][0] ? results[0][0] : "fixed lengths differ";
}

// The answer to ARITHMETIC.
std::string Arithmetic() {
#ifdef BENCHMK_PORTABLE_INT128
  constexpr bool kAskedPortable = true;
#else
  constexpr bool kAskedPortable = false;
#endif
  return std::string("asked ") + (kAskedPortable ? "portable" : "usual") + ", int128 " +
         (benchmk::fields::kUsesPortableUInt128 ? "portable" : "compiler") + ", division " +
         (benchmk::fields::kUsesPortableLimbDivision ? "portable" : "hardware");
}

void WriteOut(std::string_view text) {
  while (!text.empty()) {
    const long written = WriteSome(kOutput, text);
    if (written <= 0) std::exit(2);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  ProtectedSlot protected_slots[kSlots];
  slots = protected_slots;
  CatchFaults();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    ++running_number;
    running_case = &line;
    WriteOut((line == "ARITHMETIC" ? Arithmetic() : RunCase(line)) + '\n');
  }
  running_case = nullptr;
  return 0;
}
