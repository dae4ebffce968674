/*
 * Defines the hub's log category; by default its debug lines are off, info and above are on.
 */
#include "hub_log.h"

Q_LOGGING_CATEGORY(lcHub, "qb.hub", QtInfoMsg)
