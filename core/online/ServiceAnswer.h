// What one request to the sharing service came to, read from the whole HTTP result: the status the
// service's XML gives, its message whatever the HTTP status (a refusal by size, a closed session, a
// busy server all come with the service's own words), and how long a busy server asks to wait.
#pragma once

#include <QString>

namespace quorvane {

struct HttpResult;

struct ServiceAnswer
{
    enum class Outcome {
        Accepted,  // status "OK" with a success code: `message` is the payload (a page, a notice)
        Refused,   // status "FAIL", or an error code: `message` is the service's reason (may be empty)
        Forbidden, // 403: the session is not valid (or the thing asked for is not the user's)
        Busy,      // 503: try again after `retryAfterSeconds` (-1: not said)
        NoAnswer,  // no answer that could be read: refused connection, reset, empty or garbled reply
        TimedOut,  // no complete answer within the time limit
        Cancelled, // the user stopped it
        NotSent,   // nothing was sent (no service, an unreadable file, no session)
    };
    Outcome outcome = Outcome::NotSent;
    int httpStatus = 0;
    QString message;
    int retryAfterSeconds = -1;
    QString networkError; // the network layer's words when nothing came back

    bool accepted() const { return outcome == Outcome::Accepted; }
};

// Reads `result`; `childName` is the XML element holding the payload ("message", "id").
ServiceAnswer readServiceAnswer(const HttpResult& result, const QString& childName);

// One sentence for the user of the programs on why a request did not go through (Spanish source
// texts of the context "QuorvaneDotCom"); the service's own message is shown as it came. Empty for an
// accepted or cancelled request.
QString describeServiceFailure(const ServiceAnswer& answer);

} // namespace quorvane
