// Reads the bytes of quillmere.log back as record messages, so that tests
// compare texts and leave the time stamps to one checked pattern.
#ifndef QUILLMERE_LOGRECORDS_H
#define QUILLMERE_LOGRECORDS_H

#include <string>
#include <vector>

// The message of every record, in file order. A record that does not read
// "Message: " + text + "LOG_TIME:hh:mm:ss" + CR LF comes back as
// "<malformed: ...>" so that any comparison with it fails and shows it.
std::vector<std::string> logMessages(const std::string &log);

// How many records carry exactly this message.
int countMessage(const std::vector<std::string> &messages, const std::string &message);

// The log with every well-formed time stamp replaced by "LOG_TIME:hh:mm:ss",
// for comparing whole files byte for byte.
std::string maskTimeStamps(const std::string &log);

#endif
