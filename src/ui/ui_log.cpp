/*
 * Defines the `lcUi` logging category, which filter rules address as "qb.ui".
 */
#include "ui_log.h"

Q_LOGGING_CATEGORY(lcUi, "qb.ui")
