// Puts a variable that a test changes (the platform table, the stack limit,
// the run's exit status) back as it was when the test ends, however it ends,
// so that no test sees what an earlier one left.
#pragma once

namespace benchmk::test_support {

template <typename T>
class Restored {
 public:
  explicit Restored(T& variable) : variable_(variable), saved_(variable) {}
  ~Restored() { variable_ = saved_; }
  Restored(const Restored&) = delete;
  Restored& operator=(const Restored&) = delete;

 private:
  T& variable_;
  T saved_;
};

}  // namespace benchmk::test_support
