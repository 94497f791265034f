// Puts the platform table back as it was when a test that replaced entries ends.
#pragma once

#include "platform/platform.h"

namespace benchmk::testing {

class ServicesGuard {
 public:
  ServicesGuard() : saved_(platform::Current()) {}
  ~ServicesGuard() { platform::Current() = saved_; }
  ServicesGuard(const ServicesGuard&) = delete;
  ServicesGuard& operator=(const ServicesGuard&) = delete;

 private:
  platform::Services saved_;
};

}  // namespace benchmk::testing
