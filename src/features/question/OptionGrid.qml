pragma ComponentBehavior: Bound
import QtQuick
import QuillBay.Teacher.Live
import QuillBay.Teacher.Question
import QuillBay.Teacher.Ui

// The options in rows from the top, two to a row from three options on; rows share the
// height but stay between 72 and 150. One text size for all of them: the largest at which
// the longest still fits its tile whole.
Flickable {
    id: grid

    // The question's options as C++ lists them; Qt 6.4 has no list of a value type.
    property var options: []
    property bool revealed: false
    property revealInfo reveal

    readonly property int count: options ? options.length : 0
    readonly property int columns: Math.max(QuestionRules.gridColumns(count), 1)
    readonly property int rows: QuestionRules.gridRows(count)
    property real gap: QuestionRules.optionGap
    // The tiles' inner margins and the space beside their badge.
    property real inset: 18
    property real rowFloor: QuestionRules.minRowHeight
    readonly property real rowHeight: QuestionRules.rowHeight(height, rows, gap, rowNeed)
    readonly property real cellWidth: (width - (columns - 1) * gap) / columns
    readonly property real badgeSide: Math.min(64 * Qb.text.scale, Math.max(36, rowFloor - 20))
    // The count chip after the reveal: person icon, up to three digits, its padding.
    readonly property real chipWidth: revealed ? 30 + 6 + 3 * 0.62 * Qb.text.headlineSmall.font.pixelSize + 28 : 0
    // After the reveal of long options the count stands under the letter instead of beside
    // the text.
    readonly property real stackedChipWidth: Math.max(30, 3 * 0.62 * Qb.text.headlineSmall.font.pixelSize) + 12
    readonly property real stackedChipHeight: 30 + 1.25 * Qb.text.headlineSmall.font.pixelSize + 12
    readonly property real besideWidth: cellWidth - 3 * inset - 4 - badgeSide - (revealed ? chipWidth + inset : 0)
    readonly property bool countBelow: revealed
        && TextFit.tallestHeight(texts, Qb.text.fixed(1, 800), besideWidth, 18) + 12 >= badgeSide + stackedChipHeight + 16
    readonly property real textWidth: countBelow ? cellWidth - 3 * inset - 4 - Math.max(badgeSide, stackedChipWidth) : besideWidth
    // Handed to C++ as a list of strings.
    readonly property var texts: {
        const all = []
        for (let i = 0; i < count; ++i)
            all.push(options[i].text)
        return all
    }
    readonly property int textSize: TextFit.largestSize(texts, Qb.text.fixed(1, 800), textWidth, rowHeight - 12,
                                                        Qb.text.headlineMedium.font.pixelSize, 18)
    // Every row as low as its floor and its longest option at the smallest size allow: the
    // question above gives way down to this.
    readonly property real rowNeed: Math.max(rowFloor, TextFit.tallestHeight(texts, Qb.text.fixed(1, 800), textWidth, 18) + 12,
                                             countBelow ? badgeSide + stackedChipHeight + 16 : 0)
    readonly property real minimumHeight: rows * rowNeed + Math.max(rows - 1, 0) * gap

    objectName: "question.options"
    contentWidth: width
    contentHeight: rows * rowHeight + Math.max(rows - 1, 0) * gap
    clip: contentHeight > height
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds

    Repeater {
        model: grid.options
        OptionTile {
            required index
            required property liveOption modelData
            x: (index % grid.columns) * (grid.cellWidth + grid.gap)
            y: Math.floor(index / grid.columns) * (grid.rowHeight + grid.gap)
            width: grid.cellWidth
            height: grid.rowHeight
            option: modelData
            revealed: grid.revealed
            reveal: grid.reveal
            textSize: grid.textSize
            badgeSide: grid.badgeSide
            inset: grid.inset
            countBelow: grid.countBelow
        }
    }
}
