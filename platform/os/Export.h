#pragma once

// Every library is built with hidden visibility; what other deliverables use
// is marked with this.
#define VESK_EXPORT __attribute__((visibility("default")))
