#include "host/text/video_bios.h"

#include <gtest/gtest.h>

namespace host {
namespace {
}  // namespace
}  // namespace host
