// Recorder back end base.
#include "frameworks/QKQTKit/QKRecorderBackend.h"

QKRecorderBackend::~QKRecorderBackend() = default;
