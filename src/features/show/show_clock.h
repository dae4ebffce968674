#pragma once

#include "app_export.h"

#include <QObject>

#include <functional>

// Where the results show waits. The real one waits on the event loop; tests step a clock by
// hand and see every wait end at its exact instant.
class QB_APP_EXPORT ShowClock
{
public:
    virtual ~ShowClock() = default;
    // Runs `then` after `ms`, unless `context` is gone by then.
    virtual void after(int ms, QObject *context, std::function<void()> then) = 0;
};

class QB_APP_EXPORT TimerShowClock final : public ShowClock
{
public:
    void after(int ms, QObject *context, std::function<void()> then) override;
};
