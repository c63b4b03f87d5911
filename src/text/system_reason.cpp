/*
 * Leaves the wording of a system error number to Qt's qt_error_string.
 */
#include "text/system_reason.h"

QString systemReason(int error)
{
    return qt_error_string(error);
}
