#pragma once

// What the question view's buttons ask of the screen that hosts it, which applies the run's
// rules (a press while reconnecting, a double press) once for every view of the run; and its
// countdown's last seconds, which the screen cues with the run's other sounds.
class QuestionActions
{
public:
    virtual void lock() = 0;
    virtual void reveal() = 0;
    virtual void advance() = 0;
    virtual void finalSecond() = 0;

protected:
    ~QuestionActions() = default;
};
