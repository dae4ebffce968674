import QtQuick
import QuillBay.Teacher.Api
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Ui

// The run in a row of pills: when, who joined, the average, how many questions, for whom.
Flow {
    id: facts

    required property liveTestSession session
    required property int questionCount
    required property string audience

    spacing: 10

    Pill {
        visible: facts.session.hasStartedAt
        icon: "calendar_today"
        text: visible ? Format.dateTime(facts.session.startedAt) : ""
    }
    Pill {
        icon: "group"
        text: L10n.joinedOf(facts.session.joined, facts.session.invited)
    }
    Pill {
        visible: facts.session.hasAveragePercent
        icon: "insights"
        text: visible ? L10n.averageScore(Format.percent(facts.session.averagePercent)) : ""
    }
    Pill {
        visible: facts.questionCount > 0
        icon: "help"
        text: L10n.questionsCount(facts.questionCount)
    }
    Pill {
        objectName: "result.audience"
        icon: facts.session.isWholeCourse ? "group" : "class"
        text: facts.audience
    }
}
