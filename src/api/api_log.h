#pragma once

#include "app_export.h"

#include <QLoggingCategory>

// What the back end answered, one line each: never a token nor a request's body.
QB_APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcApi)
