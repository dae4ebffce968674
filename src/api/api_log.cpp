/*
 * Defines the API's log category, with debug lines off by default.
 */
#include "api_log.h"

Q_LOGGING_CATEGORY(lcApi, "qb.api", QtInfoMsg)
