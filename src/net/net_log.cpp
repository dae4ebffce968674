/*
 * Defines the lcNet category; its debug lines are off by default.
 */
#include "net_log.h"

Q_LOGGING_CATEGORY(lcNet, "qb.net", QtInfoMsg)
