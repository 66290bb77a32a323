#pragma once

#include "cocos2d.h"

namespace quoveras {

// Codes of the errors the JSON code raises.
enum QVJsonErrorCode {
    kQVJsonErrorUnsupported = 1,
    kQVJsonErrorBadNumber = 2,
    kQVJsonErrorParse = 3,
    kQVJsonErrorFragment = 4,
    kQVJsonErrorControlCharacter = 5,
    kQVJsonErrorUnicode = 6,
    kQVJsonErrorTooDeep = 7,
    kQVJsonErrorIllegalEscape = 8,
    kQVJsonErrorTrailingComma = 9,
    kQVJsonErrorGarbage = 10,
    kQVJsonErrorEndOfInput = 11,
    kQVJsonErrorNoInput = 12,
};

extern const char* const kQVJsonErrorDomain;
extern const char* const kQVLocalizedDescriptionKey;

// Common base of the parser, the writer and the facade: the nesting limit and the trace of
// errors of the last run, innermost cause first.
class QVJsonBase : public cocos2d::Ref {
public:
    static constexpr int kDefaultMaxDepth = 512;

    ~QVJsonBase() override;

    void addError(int code, const char* message);
    void clearErrorTrace();
    // The errors of the last run in the order raised, or null when there were none.
    cocos2d::__Array* getErrorTrace() const { return _errorTrace; }
    // 0 switches the limit off.
    void setMaxDepth(int maxDepth) { _maxDepth = maxDepth; }
    int getMaxDepth() const { return _maxDepth; }

protected:
    QVJsonBase() = default;

    void startRun();
    // Counts one more level of nesting; false (with the error raised) when it is one too many.
    bool enterContainer();
    void leaveContainer();
    // Replaces this object's trace by another one, shared.
    void adoptErrorTrace(cocos2d::__Array* trace);
    int depth() const { return _depth; }

private:
    cocos2d::__Array* _errorTrace = nullptr;
    int _depth = 0;
    int _maxDepth = kDefaultMaxDepth;
};

} // namespace quoveras
