#pragma once
#include <QString>

// The system's reason for an error number ("No space left on device"), worded
// as Qt words the reasons it gives for files (QFile::errorString), so that a
// failed write reads like a failed open.
QString systemReason(int error);
