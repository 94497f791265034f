// The program-wide fields the timed operations work on. Each exists for the
// whole run, starts with its initial value and is never reset between tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fields/representations.h"

namespace benchmk::operations {

using fields::AlphanumericField;
using fields::BinaryField;
using fields::Doubleword;
using fields::Fullword;
using fields::Halfword;
using fields::PackedDecimal;

inline constexpr int kTableRows = 50;
inline constexpr int kTableColumns = 50;
// The index in ElementTable of element (row, column), both counted from 1:
// the table is laid out row after row.
constexpr std::size_t ElementIndex(int row, int column) {
  const auto rows_before = static_cast<std::size_t>(row - 1);
  const auto columns_before = static_cast<std::size_t>(column - 1);
  return rows_before * static_cast<std::size_t>(kTableColumns) + columns_before;
}
inline constexpr std::size_t kStringLength = 132;
inline constexpr std::size_t kStringSourceCount = 5;

// A field's type as one word, so that an array of fields is one argument of
// the list below.
template <typename Field>
using FieldOfType = Field;

// Every work field, once: its type and its name, in the order of storage.
// Both the storage and ForEachWorkField are made from this list, so that no
// field can be stored and not listed. It is a macro because only the
// preprocessor turns one name into a declaration and the text the tests
// report it by.
#define BENCHMK_WORK_FIELDS(FIELD)                                                         \
  /* Selects the first test (set to 1 by the driver); test 10 counts into it.              \
     32-bit binary, 5 declared digits. */                                                  \
  FIELD(Fullword, StartSelector)                                                           \
  FIELD(Halfword, WorkHalfword)         /* signed, 4 declared digits */                    \
  FIELD(Halfword[10], HalfwordTable)    /* elements 1 to 10, one after another */          \
  FIELD(Fullword, WorkFullword)         /* signed */                                       \
  FIELD(Doubleword, WorkDoubleword)     /* signed */                                       \
  FIELD(Fullword, MarkerWord)           /* only ever receives 1 */                         \
  FIELD(PackedDecimal<3>, PackedAddend) /* s9(4), starts +0 */                             \
  FIELD(PackedDecimal<5>, PackedTotal)  /* s9(8), starts +0 */                             \
  /* unsigned, scale 2, element (row, column) at ElementIndex(row, column) */              \
  FIELD(Fullword[kTableRows * kTableColumns], ElementTable)                                \
  FIELD(Fullword, TableIndex)       /* starts 35 */                                        \
  FIELD(Doubleword, ScaledDividend) /* test 8's intermediate */                            \
  FIELD(AlphanumericField<4>, Text4)                                                       \
  FIELD(AlphanumericField<20000>, LongText)                                                \
  /* Test 10's count on its way through the 5-digit limit: unsigned, 5 declared digits. */ \
  FIELD(Fullword, TallyCount)                                                              \
  FIELD(AlphanumericField<kStringLength>[kStringSourceCount], StringSources)               \
  FIELD(AlphanumericField<kStringLength>, StringTarget)                                    \
  FIELD(Halfword, RootResult) /* signed, 4 declared digits */                              \
  /* Test 12's intermediates: signed fixed point with 19 decimal places. */                \
  FIELD(BinaryField<16>, WidenedBase)                                                      \
  FIELD(BinaryField<16>, RootOfBase)

// Each field starts a 64-byte line of its own (the cache line of x86-64 and
// Arm; machines of longer lines keep their fields apart at least as far). A
// field of a line or less then never straddles two lines and no two fields
// share one, wherever the linker and the loader put the storage: a load or
// store split across lines, or one that waits on a store to a neighbour,
// would add to an operation's time by chance of the address.
inline constexpr std::size_t kFieldAlignment = 64;

// The bytes that the build option BENCHMK_PLACEMENT_SHIFT puts before the
// fields, as another object placed before them by the linker would: the
// fields move a line, and no figure may move with them. None in the program
// as built for use.
#ifdef BENCHMK_PLACEMENT_SHIFT
inline constexpr std::size_t kPlacementShift = BENCHMK_PLACEMENT_SHIFT;
#else
inline constexpr std::size_t kPlacementShift = 0;
#endif
static_assert(kPlacementShift < kFieldAlignment);
template <std::size_t Bytes>
struct Padding {
  std::byte bytes[Bytes];
};
template <>
struct Padding<0> {};

// Every field is defined in this program itself, never in a shared library.
// Declared hidden, the storage is addressed directly by the code that uses it
// in every build; otherwise a build that does not see the whole program at
// once fetches its address from the global offset table first, a load and a
// register more in every timed step. Systems without such a table ignore this.
#pragma GCC visibility push(hidden)

// The fields in one object, so that their order and alignment are the
// program's own, not the linker's.
struct WorkFieldStorage {
  [[no_unique_address]] Padding<kPlacementShift> placement_shift{};
// NOLINTNEXTLINE(bugprone-macro-parentheses): Name is the member's name
#define BENCHMK_WORK_FIELD_MEMBER(Type, Name) alignas(kFieldAlignment) FieldOfType<Type> Name{};
  BENCHMK_WORK_FIELDS(BENCHMK_WORK_FIELD_MEMBER)
#undef BENCHMK_WORK_FIELD_MEMBER
};
extern WorkFieldStorage WorkFields;

#pragma GCC visibility pop

// Each field by its own name, as the operations use it: a constant reference
// into the storage, so that every use addresses the field directly.
#define BENCHMK_WORK_FIELD_NAME(Type, Name) \
  inline constexpr FieldOfType<Type>& Name = WorkFields.Name;
BENCHMK_WORK_FIELDS(BENCHMK_WORK_FIELD_NAME)
#undef BENCHMK_WORK_FIELD_NAME

// Every work field, with its name, in the order of storage: for the tests,
// which poison, compare and restore the fields through it.
template <typename Visit>
inline constexpr void ForEachWorkField(Visit&& visit) {
#define BENCHMK_VISIT_WORK_FIELD(Type, Name) visit(#Name, WorkFields.Name);
  BENCHMK_WORK_FIELDS(BENCHMK_VISIT_WORK_FIELD)
#undef BENCHMK_VISIT_WORK_FIELD
}

}  // namespace benchmk::operations
