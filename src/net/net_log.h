#pragma once

#include "app_export.h"

#include <QLoggingCategory>

// Requests and their answers, one line each: method, origin and path, never a query or token.
QB_APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcNet)
