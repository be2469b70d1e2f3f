/*
 * Turns an HttpResult into a ServiceAnswer, and an answer into a sentence for the user. Transport
 * failures map straight to an outcome, while a reply's XML status is weighed against its HTTP
 * status. describeServiceFailure() then picks a translated text or the service's own message from
 * that outcome.
 */
#include "ServiceAnswer.h"

#include "HttpPost.h"
#include "ServiceReply.h"

#include <QCoreApplication>

namespace quorvane {

ServiceAnswer readServiceAnswer(const HttpResult& result, const QString& childName)
{
    ServiceAnswer answer;
    // Copied before the switch, so even a timed-out or failed request keeps whatever status and
    // Retry-After the transport recorded.
    answer.httpStatus = result.httpStatus;
    answer.retryAfterSeconds = result.retryAfterSeconds;
    switch (result.outcome) {
    case HttpOutcome::Cancelled:
        answer.outcome = ServiceAnswer::Outcome::Cancelled;
        return answer;
    case HttpOutcome::TimedOut:
        answer.outcome = ServiceAnswer::Outcome::TimedOut;
        return answer;
    case HttpOutcome::NetworkError:
        answer.outcome = ServiceAnswer::Outcome::NoAnswer;
        answer.networkError = result.errorText;
        return answer;
    case HttpOutcome::Replied:
        break;
    }
    const ServiceReply reply = parseServiceReply(result.body, childName);
    answer.message = reply.child.trimmed();
    const int status = result.httpStatus;
    const bool success = status >= 200 && status < 300;
    // Order matters: 503 and 403 win over any XML status, and "OK" counts only with a 2xx code.
    // Traced: 200 with "FAIL" is Refused, 500 with no XML is Refused, 302 with "OK" is NoAnswer,
    // and 403 with "OK" is Forbidden.
    if (status == 503) {
        answer.outcome = ServiceAnswer::Outcome::Busy;
    } else if (status == 403) {
        answer.outcome = ServiceAnswer::Outcome::Forbidden;
    } else if (success && reply.status == QLatin1String("OK")) {
        answer.outcome = ServiceAnswer::Outcome::Accepted;
    } else if (reply.status == QLatin1String("FAIL") || status >= 400) {
        answer.outcome = ServiceAnswer::Outcome::Refused;
    } else {
        // A success code with no status the service uses, or a body that is not its XML.
        answer.outcome = ServiceAnswer::Outcome::NoAnswer;
        answer.message.clear();
    }
    return answer;
}

QString describeServiceFailure(const ServiceAnswer& answer)
{
    // Written out in full so the translation tools file the texts under the context they are looked up in.
    using Outcome = ServiceAnswer::Outcome;
    switch (answer.outcome) {
    case Outcome::Accepted:
    case Outcome::Cancelled:
        return {};
    case Outcome::Busy:
        // The program's own words: the wait is what matters, and a connection layer's body is English.
        return answer.retryAfterSeconds >= 0
                   ? QCoreApplication::translate("QuorvaneDotCom",
                                                 "El servidor está ocupado: vuelva a intentarlo dentro de %1 segundos.")
                         .arg(answer.retryAfterSeconds)
                   : QCoreApplication::translate(
                         "QuorvaneDotCom", "El servidor está ocupado: vuelva a intentarlo dentro de unos segundos.");
    case Outcome::Refused:
    case Outcome::Forbidden:
        // The service's reason is preferred; without one the HTTP status is named, so a bare 413
        // gives the text with "código HTTP 413".
        if (!answer.message.isEmpty())
            return answer.message;
        return QCoreApplication::translate("QuorvaneDotCom",
                                           "El servidor respondió con el código HTTP %1 sin dar un motivo.")
            .arg(answer.httpStatus);
    case Outcome::TimedOut:
        return QCoreApplication::translate("QuorvaneDotCom", "El servidor no respondió a tiempo.");
    case Outcome::NoAnswer:
    // NoAnswer and NotSent both fall through to the generic text below.
    case Outcome::NotSent:
        break;
    }
    return QCoreApplication::translate("QuorvaneDotCom", "No se obtuvo respuesta del servidor.");
}

} // namespace quorvane
