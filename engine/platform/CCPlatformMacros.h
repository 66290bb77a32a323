/*
 * Defines the cocos2d namespace brackets and the helper macros game code uses: a create() factory,
 * null-tolerant wrappers around delete, retain and release, property members with generated
 * accessors, std::bind shortcuts for member callbacks, and compiler attributes. The property
 * macros change the access level and each ends with public:, so whatever follows one of them in a
 * class body is public. The retain and release macros work on any pointer type with retain() and
 * release() members. The callback macros rely on __VA_OPT__, a C++20 feature, to drop the comma
 * when no extra arguments are given.
 */
#pragma once

// Namespace and convenience macros with the names game code expects from the engine.

#define NS_CC_BEGIN namespace cocos2d {
// Closes the single brace that NS_CC_BEGIN opens, so the two must be used in pairs.
#define NS_CC_END }
// Carries no semicolon; the caller writes USING_NS_CC; as a statement.
#define USING_NS_CC using namespace cocos2d
// Opens two nested namespaces, which NS_CC_EXT_END closes together.
#define NS_CC_EXT_BEGIN namespace cocos2d { namespace extension {
#define NS_CC_EXT_END } }
#define CC_DLL

// static create(): construct, init(), autorelease; null when init() fails.
#define CREATE_FUNC(__TYPE__)                                                                                \
    static __TYPE__* create() {                                                                              \
        __TYPE__* pRet = new (std::nothrow) __TYPE__();                                                      \
        if (pRet && pRet->init()) {                                                                          \
            pRet->autorelease();                                                                             \
            return pRet;                                                                                     \
        }                                                                                                    \
        delete pRet;                                                                                         \
        return nullptr;                                                                                      \
    }

// The do-while(0) wrapper makes the macro one statement, so it works after an unbraced if followed
// by else; nulling p makes a second use a no-op. p is evaluated twice, so it should be a plain
// variable.
#define CC_SAFE_DELETE(p)                                                                                    \
    do {                                                                                                     \
        delete (p);                                                                                          \
        (p) = nullptr;                                                                                       \
    } while (0)
// For memory from new[]; using CC_SAFE_DELETE on such memory, or this one on memory from new, is
// undefined behaviour.
#define CC_SAFE_DELETE_ARRAY(p)                                                                              \
    do {                                                                                                     \
        delete[] (p);                                                                                        \
        (p) = nullptr;                                                                                       \
    } while (0)
// Leaves the pointer as it was, so the caller must not use it afterwards if that release dropped
// the last reference.
#define CC_SAFE_RELEASE(p)                                                                                   \
    do {                                                                                                     \
        if (p) (p)->release();                                                                               \
    } while (0)
// Same as CC_SAFE_RELEASE but also nulls the pointer, so a repeated call releases nothing.
#define CC_SAFE_RELEASE_NULL(p)                                                                              \
    do {                                                                                                     \
        if (p) {                                                                                             \
            (p)->release();                                                                                  \
            (p) = nullptr;                                                                                   \
        }                                                                                                    \
    } while (0)
// Typically paired with a later CC_SAFE_RELEASE so that the reference count stays balanced.
#define CC_SAFE_RETAIN(p)                                                                                    \
    do {                                                                                                     \
        if (p) (p)->retain();                                                                                \
    } while (0)
// Only useful inside a loop or a do-while(0) block, where break leaves the innermost enclosing
// loop or switch.
#define CC_BREAK_IF(cond)                                                                                    \
    if (cond) break

// Member with protected storage and public accessors.
#define CC_SYNTHESIZE(varType, varName, funName)                                                             \
protected:                                                                                                   \
    varType varName;                                                                                         \
                                                                                                             \
public:                                                                                                      \
    virtual varType get##funName(void) const { return varName; }                                             \
    virtual void set##funName(varType var) { varName = var; }

// The getter returns a reference into the object, valid only as long as the object lives; the
// setter copies the argument in.
#define CC_SYNTHESIZE_PASS_BY_REF(varType, varName, funName)                                                 \
protected:                                                                                                   \
    varType varName;                                                                                         \
                                                                                                             \
public:                                                                                                      \
    virtual const varType& get##funName(void) const { return varName; }                                      \
    virtual void set##funName(const varType& var) { varName = var; }

// Only a getter is generated; the protected storage lets the class and its subclasses change the
// value directly.
#define CC_SYNTHESIZE_READONLY(varType, varName, funName)                                                    \
protected:                                                                                                   \
    varType varName;                                                                                         \
                                                                                                             \
public:                                                                                                      \
    virtual varType get##funName(void) const { return varName; }

// Declares the accessors only; the class must define both get and set bodies itself.
#define CC_PROPERTY(varType, varName, funName)                                                               \
protected:                                                                                                   \
    varType varName;                                                                                         \
                                                                                                             \
public:                                                                                                      \
    virtual varType get##funName(void) const;                                                                \
    virtual void set##funName(varType var);

// Retaining member: the setter retains the new object and releases the old one.
#define CC_SYNTHESIZE_RETAIN(varType, varName, funName)                                                      \
private:                                                                                                     \
    varType varName;                                                                                         \
                                                                                                             \
public:                                                                                                      \
    virtual varType get##funName(void) const { return varName; }                                             \
    virtual void set##funName(varType var) {                                                                 \
        if (varName != var) {                                                                                \
            CC_SAFE_RETAIN(var);                                                                             \
            CC_SAFE_RELEASE(varName);                                                                        \
            varName = var;                                                                                   \
        }                                                                                                    \
    }

// Binds a member function to the target object; extra arguments are bound after the placeholders,
// so CC_CALLBACK_1(Foo::onTouch, this, 5) gives a callable whose one argument reaches
// this->onTouch(arg, 5).
#define CC_CALLBACK_0(__selector__, __target__, ...)                                                         \
    std::bind(&__selector__, __target__ __VA_OPT__(, ) __VA_ARGS__)
// The resulting callable takes one argument and forwards it as the member function's first
// parameter.
#define CC_CALLBACK_1(__selector__, __target__, ...)                                                         \
    std::bind(&__selector__, __target__, std::placeholders::_1 __VA_OPT__(, ) __VA_ARGS__)
// Two placeholders, for callbacks that receive two arguments such as a touch and its event.
#define CC_CALLBACK_2(__selector__, __target__, ...)                                                         \
    std::bind(&__selector__, __target__, std::placeholders::_1,                                              \
              std::placeholders::_2 __VA_OPT__(, ) __VA_ARGS__)
// Three placeholders, forwarded in order ahead of any bound extra arguments.
#define CC_CALLBACK_3(__selector__, __target__, ...)                                                         \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2,                       \
              std::placeholders::_3 __VA_OPT__(, ) __VA_ARGS__)

// Casting to void marks the parameter as used, which silences unused-parameter warnings without
// changing behaviour.
#define CC_UNUSED_PARAM(unusedparam) (void)unusedparam
#define CC_DEPRECATED_ATTRIBUTE
// Placed in a class body, the deleted copy operations take the access level in force there; the
// caller supplies the final semicolon.
#define CC_DISALLOW_COPY_AND_ASSIGN(TypeName)                                                                \
    TypeName(const TypeName&) = delete;                                                                      \
    TypeName& operator=(const TypeName&) = delete

// Lets the compiler check printf-style arguments (positions count `this` in member functions).
#define CC_FORMAT_PRINTF(formatPos, argPos) __attribute__((__format__(printf, formatPos, argPos)))
// Makes the compiler warn when a call to the variadic function does not end with a null pointer
// argument.
#define CC_REQUIRES_NULL_TERMINATION __attribute__((__sentinel__))
