// Tests 9, 10 and 13: operations on character fields, and test 10's check of its count.
#pragma once

#include <span>

#include "operations/work_fields.h"

namespace benchmk::operations {

void Test09Operation();
void Test09Reference();
void Test10Operation();
void Test10Reference();
// Test 10's check, between its loops: the count in StartSelector is 20,000;
// any other ends the run through FailureStop.
void CheckCharacterCount();
void Test13Operation();
void Test13Reference();

// Replaces every space of the field by "0", in place, looking at each character once.
void ReplaceSpacesByZeros(AlphanumericField<4>& field);

// Joins the pieces of the sources (each the characters before its first space,
// or the whole source when it has none) into the target, one after another from
// its first character. A piece that does not fit is cut at the end of the target
// and ends the joining. The target's characters after the last one copied keep
// their content.
void JoinPieces(std::span<const AlphanumericField<kStringLength>, kStringSourceCount> sources,
                AlphanumericField<kStringLength>& target);

}  // namespace benchmk::operations
