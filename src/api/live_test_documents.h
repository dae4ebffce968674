#pragma once

// The GraphQL documents of the live test API (Part 3.3), byte for byte: line breaks and the
// two- and four-space indentation are sent as written here. Do not reformat.
namespace LiveTestDocuments {

inline constexpr char liveTests[] = R"(query TeacherLiveTests($courseId: String) {
  QuillBay_tutorLiveTests(courseId: $courseId) {
    id title courseIds courseTitles subjectTitle questionCount secondsPerQuestion runs lastRunAt
    autoReveal autoNext revealSeconds autoStartSeconds
  }
})";

inline constexpr char sessions[] = R"(query TeacherLiveTestSessions($take: Int) {
  QuillBay_tutorLiveTestSessions(take: $take) { id testId title status startedAt finishedAt batchNames invited joined averagePercent questionCount secondsPerQuestion runNumber hostName }
})";

inline constexpr char batches[] = R"(query TeacherLiveTestBatches($testId: String!) {
  QuillBay_tutorLiveTestBatches(testId: $testId) { batchId batchName courseId courseTitle studentCount }
})";

inline constexpr char result[] = R"(query TeacherLiveTestResult($sessionId: String!) {
  QuillBay_tutorLiveTestResult(sessionId: $sessionId) {
    session { id testId title status startedAt finishedAt batchNames invited joined averagePercent questionCount secondsPerQuestion runNumber hostName }
    leaderboard { rank studentId name points correct answered totalMs badge }
    questions { index text correctPercent answered }
    awards { fastest { studentId name averageMs } streak { studentId name count } }
  }
})";

inline constexpr char inviteAgain[] = R"(mutation TeacherInviteLiveTestAgain($sessionId: String!) {
  QuillBay_tutorInviteLiveTestAgain(sessionId: $sessionId)
})";

// The start mutation is assembled from three lists (GraphqlLiveTestApi::startMutation);
// these are its fixed pieces.
inline constexpr char startHead[] = "mutation TeacherStartLiveTest(";
inline constexpr char startMiddle[] = ") {\n  QuillBay_tutorStartLiveTest(";
inline constexpr char startFields[]
    = ") { id testId title status startedAt finishedAt batchNames invited joined averagePercent questionCount "
      "secondsPerQuestion runNumber hostName";
inline constexpr char startTail[] = " }\n}";

} // namespace LiveTestDocuments
