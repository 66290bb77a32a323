/*
 * Keeps the error trace and the nesting counter that the parser and the writer share through
 * inheritance. startRun resets both before each run. A run then adds errors as it unwinds and
 * counts container depth to stop runaway nesting.
 */
#include "quoveras/json/QVJsonBase.h"

#include "quoveras/json/QVError.h"

USING_NS_CC;

namespace quoveras {

const char* const kQVJsonErrorDomain = "QVJsonErrorDomain";
const char* const kQVLocalizedDescriptionKey = "QVLocalizedDescriptionKey";

QVJsonBase::~QVJsonBase() {
    CC_SAFE_RELEASE(_errorTrace);
}

void QVJsonBase::addError(int code, const char* message) {
    auto* userInfo = __Dictionary::create();
    userInfo->setObject(__String::create(message ? message : ""), kQVLocalizedDescriptionKey);
    // The trace is created only on the first error, so a run without errors leaves it null.
    if (!_errorTrace) _errorTrace = new __Array();
    auto* error = new QVError(kQVJsonErrorDomain, code, userInfo);
    _errorTrace->addObject(error);
    // The array retained the error on adding it, so this release leaves the trace as its only
    // owner.
    error->release();
}

void QVJsonBase::clearErrorTrace() {
    CC_SAFE_RELEASE_NULL(_errorTrace);
}

void QVJsonBase::startRun() {
    clearErrorTrace();
    _depth = 0;
}

bool QVJsonBase::enterContainer() {
    // With the default of 512, entering the 513th nested container fails. On failure the count
    // stays raised, but the next startRun resets it.
    if (++_depth > _maxDepth && _maxDepth != 0) {
        addError(kQVJsonErrorTooDeep, "Nested too deep");
        return false;
    }
    return true;
}

void QVJsonBase::leaveContainer() {
    --_depth;
}

void QVJsonBase::adoptErrorTrace(__Array* trace) {
    // Retaining before releasing keeps the trace alive when the same array is adopted twice.
    CC_SAFE_RETAIN(trace);
    CC_SAFE_RELEASE(_errorTrace);
    _errorTrace = trace;
}

} // namespace quoveras
