// Reads a log back as record messages.
#include "LogRecords.h"

#include <algorithm>

namespace {

// Splits a log at CR LF and strips each record's fixed head and time stamp, leaving the message.
// One stamp check serves both the splitting, which wants a stamp at the record's end, and the
// masking, which looks anywhere in the log. Broken records stay in the result, in their place.
const std::string kPrefix = "Message: ";
const std::string kStampHead = "LOG_TIME:";
// 9 characters of head and 8 of hh:mm:ss.
const size_t kStampLength = 17;

bool digitAt(const std::string &text, size_t at, char highest) {
    return text[at] >= '0' && text[at] <= highest;
}

// "LOG_TIME:hh:mm:ss" with hours to 23 and minutes and seconds to 59.
bool isStampAt(const std::string &text, size_t at) {
    // The length is checked first because the digit tests index the text without a check.
    if (at + kStampLength > text.size() || text.compare(at, kStampHead.size(), kStampHead) != 0)
        return false;
    const size_t h = at + kStampHead.size();
    // After a 2 the second digit goes only to 3: 23 passes, 24 does not.
    const bool hours = digitAt(text, h, '2') && digitAt(text, h + 1, text[h] == '2' ? '3' : '9');
    return hours && text[h + 2] == ':' && digitAt(text, h + 3, '5') && digitAt(text, h + 4, '9') &&
           text[h + 5] == ':' && digitAt(text, h + 6, '5') && digitAt(text, h + 7, '9');
}

} // namespace

std::vector<std::string> logMessages(const std::string &log) {
    std::vector<std::string> messages;
    size_t start = 0;
    while (start < log.size()) {
        const size_t end = log.find("\r\n", start);
        const std::string record = log.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? log.size() : end + 2;
        // The least size, 9 + 17 = 26, keeps the subtractions from wrapping below zero and still
        // allows an empty message.
        const bool wellFormed = end != std::string::npos && record.size() >= kPrefix.size() + kStampLength &&
                                record.compare(0, kPrefix.size(), kPrefix) == 0 &&
                                isStampAt(record, record.size() - kStampLength);
        if (!wellFormed) {
            messages.push_back("<malformed: " + record + ">");
            continue;
        }
        messages.push_back(record.substr(kPrefix.size(), record.size() - kPrefix.size() - kStampLength));
    }
    return messages;
}

int countMessage(const std::vector<std::string> &messages, const std::string &message) {
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

std::string maskTimeStamps(const std::string &log) {
    std::string masked = log;
    // The replacement is as long as the stamp, so later positions do not shift.
    for (size_t at = masked.find(kStampHead); at != std::string::npos; at = masked.find(kStampHead, at + 1))
        if (isStampAt(masked, at))
            masked.replace(at, kStampLength, "LOG_TIME:hh:mm:ss");
    return masked;
}
