// The Android bridge over JNI. Members are found by reflection, so callers write no signatures and may pass a null or
// an object of a derived class.

#include <algorithm>

#include <jni.h>

#include "base/text/strings.h"
#include "base/text/unicode.h"
#include "engine/platform/android_bridge.h"

namespace engine {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;
constexpr jint kStaticModifier = 8;

JavaVM* machine = nullptr;

/// Attaches the calling thread for as long as it lives.
JNIEnv* Environment() {
    struct Attachment {
        Attachment() { machine->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr); }
        ~Attachment() { machine->DetachCurrentThread(); }
        JNIEnv* env = nullptr;
    };
    JNIEnv* env = nullptr;
    if (machine->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_OK) return env;
    thread_local const Attachment attachment;
    return attachment.env;
}

/// A stretch of JNI work. Its local references end with it, and Java's exceptions become ours.
class Frame {
public:
    Frame() : env(Environment()) {
        if (!env || env->PushLocalFrame(kCapacity) != JNI_OK) throw JavaError("Cannot enter the virtual machine");
    }
    Frame(const Frame&) = delete;
    ~Frame() { env->PopLocalFrame(nullptr); }

    template <class T>
    T Checked(T result) const {
        Check();
        return result;
    }

    void Check() const {
        auto* thrown = env->ExceptionOccurred();
        if (!thrown) return;
        env->ExceptionClear();
        throw JavaError(AskText(thrown, "toString"));
    }

    jclass FindClass(const std::string& name) const {
        return Checked(env->FindClass(base::Replace(name, ".", "/").c_str()));
    }

    jmethodID MethodOf(jobject object, const char* name, const char* signature) const {
        auto* type = env->GetObjectClass(object);
        auto* method = env->GetMethodID(type, name, signature);
        env->DeleteLocalRef(type);
        return Checked(method);
    }

    template <class Result = jobject, class... Arguments>
    Result Ask(jobject object, const char* name, const char* signature, Arguments... arguments) const {
        auto* method = MethodOf(object, name, signature);
        return static_cast<Result>(Checked(env->CallObjectMethod(object, method, arguments...)));
    }

    std::string AskText(jobject object, const char* name) const {
        const Frame inner;
        return Text(Ask<jstring>(object, name, "()Ljava/lang/String;"));
    }

    bool IsStatic(jobject member) const {
        return Checked(env->CallIntMethod(member, MethodOf(member, "getModifiers", "()I"))) & kStaticModifier;
    }

    // JNI's own "UTF" functions speak a dialect that garbles emoji, so texts cross as UTF-16.
    std::string Text(jstring text) const {
        if (!text) return {};
        std::u16string units(env->GetStringLength(text), u'\0');
        env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
        return base::ToUtf8(units);
    }

    jstring NewText(std::string_view text) const {
        const auto units = base::ToUtf16(text);
        return Checked(env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size())));
    }

    JNIEnv* const env;

private:
    static constexpr jint kCapacity = 64;
};

class JniPeer final : public JavaPeer {
public:
    enum class Kind : bool { Instance, Class };

    static JavaObject Wrap(const Frame& frame, jobject object, Kind kind = Kind::Instance) {
        return JavaObject(std::make_shared<JniPeer>(frame.env->NewGlobalRef(object), kind));
    }

    JniPeer(jobject global, Kind kind) : _object(global), _isClass(kind == Kind::Class) {}
    ~JniPeer() override {
        if (auto* env = Environment()) env->DeleteGlobalRef(_object);
    }

    [[nodiscard]] jobject Object() const { return _object; }

    JavaValue Call(const std::string& method, const JavaArguments& arguments) override;
    JavaValue Get(const std::string& field) override;

private:
    [[nodiscard]] jclass Type(const Frame& frame) const {
        return _isClass ? static_cast<jclass>(_object) : frame.env->GetObjectClass(_object);
    }

    jobject _object;
    bool _isClass;
};

/// The arguments of one call in JNI's form, and the choice of the method that they fit.
class Arguments {
public:
    Arguments(const Frame& frame, const JavaArguments& arguments) : _frame(frame) {
        frame.Checked(frame.env->EnsureLocalCapacity(static_cast<jint>(arguments.size()) + 16));
        for (const auto& argument : arguments) std::visit([this](const auto& value) { Add(value); }, argument);
    }

    [[nodiscard]] const jvalue* Values() const { return _values.data(); }

    /// Of the methods or constructors that `isWanted`, the most specific that the arguments fit; null if none.
    template <class Filter>
    jobject Choose(jobjectArray members, Filter isWanted) const {
        auto* env = _frame.env;
        jsize best = -1;
        for (jsize i = 0; i < env->GetArrayLength(members); ++i) {
            const Frame inner;
            auto* member = env->GetObjectArrayElement(members, i);
            if (!isWanted(member) || !Fit(ParametersOf(member))) continue;
            if (best < 0 || IsNarrower(ParametersOf(member), ParametersOf(env->GetObjectArrayElement(members, best)))) {
                best = i;
            }
        }
        return best < 0 ? nullptr : env->GetObjectArrayElement(members, best);
    }

private:
    void Add(std::monostate) { Add({.l = nullptr}, {}); }
    void Add(bool value) { Add({.z = value}, "boolean"); }
    void Add(int32_t value) { Add({.i = value}, "int"); }
    void Add(int64_t value) { Add({.j = value}, "long"); }
    void Add(float value) { Add({.f = value}, "float"); }
    void Add(double value) { Add({.d = value}, "double"); }
    void Add(const std::string& value) { Add({.l = _frame.NewText(value)}, {}); }
    void Add(const JavaObject& value) {
        Add({.l = value ? dynamic_cast<JniPeer&>(value.Peer()).Object() : nullptr}, {});
    }

    void Add(jvalue value, std::string_view primitive) {
        _values.push_back(value);
        _primitives.push_back(primitive);
    }

    jobjectArray ParametersOf(jobject member) const {
        return _frame.Ask<jobjectArray>(member, "getParameterTypes", "()[Ljava/lang/Class;");
    }

    jclass TypeAt(jobjectArray types, size_t index) const {
        return static_cast<jclass>(_frame.env->GetObjectArrayElement(types, static_cast<jsize>(index)));
    }

    bool Fit(jobjectArray types) const {
        auto* env = _frame.env;
        if (static_cast<size_t>(env->GetArrayLength(types)) != _values.size()) return false;
        for (size_t i = 0; i < _values.size(); ++i) {
            const Frame inner;
            auto* type = TypeAt(types, i);
            const bool fits = _primitives[i].empty()
                                  ? env->IsAssignableFrom(type, inner.FindClass("java.lang.Object")) &&
                                        env->IsInstanceOf(_values[i].l, type)
                                  : inner.AskText(type, "getName") == _primitives[i];
            if (!fits) return false;
        }
        return true;
    }

    bool IsNarrower(jobjectArray types, jobjectArray others) const {
        for (size_t i = 0; i < _values.size(); ++i) {
            const Frame inner;
            if (!inner.env->IsAssignableFrom(TypeAt(types, i), TypeAt(others, i))) return false;
        }
        return true;
    }

    const Frame& _frame;
    std::vector<jvalue> _values;
    /// Java's name of each argument's type; empty for a reference.
    std::vector<std::string_view> _primitives;
};

JavaValue ToValue(const Frame&, jboolean value) { return value != JNI_FALSE; }

JavaValue ToValue(const Frame& frame, jobject object) {
    if (!object) return {};
    const bool isText = frame.env->IsInstanceOf(object, frame.FindClass("java.lang.String"));
    return isText ? JavaValue(frame.Text(static_cast<jstring>(object))) : JniPeer::Wrap(frame, object);
}

/// Bytes, characters and shorts widen to 32 bits.
JavaValue ToValue(const Frame&, auto number) { return +number; }

/// JNI has a function for every type and kind of member. This hands `access` the four of one type.
template <class Access>
JavaValue AccessAs(const Frame& frame, jobject type, Access access) {
    const auto name = frame.AskText(type, "getName");
#define ACCESS(Type)                                                                                      \
    ToValue(frame, frame.Checked(access(&JNIEnv::Call##Type##MethodA, &JNIEnv::CallStatic##Type##MethodA, \
                                        &JNIEnv::Get##Type##Field, &JNIEnv::GetStatic##Type##Field)))
    if (name == "boolean") return ACCESS(Boolean);
    if (name == "byte") return ACCESS(Byte);
    if (name == "char") return ACCESS(Char);
    if (name == "short") return ACCESS(Short);
    if (name == "int") return ACCESS(Int);
    if (name == "long") return ACCESS(Long);
    if (name == "float") return ACCESS(Float);
    if (name == "double") return ACCESS(Double);
    return ACCESS(Object);
#undef ACCESS
}

JavaValue JniPeer::Call(const std::string& method, const JavaArguments& arguments) {
    const Frame frame;
    auto* env = frame.env;
    auto* type = Type(frame);
    const Arguments given(frame, arguments);
    auto* chosen =
        given.Choose(frame.Ask<jobjectArray>(type, "getMethods", "()[Ljava/lang/reflect/Method;"), [&](jobject member) {
            return frame.AskText(member, "getName") == method && frame.IsStatic(member) == _isClass;
        });
    if (!chosen) throw JavaError(frame.AskText(type, "getName") + " has no method " + method + " for these arguments");

    auto* id = frame.Checked(env->FromReflectedMethod(chosen));
    auto* resultType = frame.Ask(chosen, "getReturnType", "()Ljava/lang/Class;");
    if (frame.AskText(resultType, "getName") == "void") {
        _isClass ? env->CallStaticVoidMethodA(type, id, given.Values())
                 : env->CallVoidMethodA(_object, id, given.Values());
        return frame.Checked(JavaValue());
    }
    return AccessAs(frame, resultType, [&](auto call, auto callStatic, auto, auto) {
        return _isClass ? (env->*callStatic)(type, id, given.Values()) : (env->*call)(_object, id, given.Values());
    });
}

JavaValue JniPeer::Get(const std::string& field) {
    const Frame frame;
    auto* env = frame.env;
    auto* type = Type(frame);
    auto* found = frame.Ask(type, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;", frame.NewText(field));
    if (frame.IsStatic(found) != _isClass) throw JavaError(field + (_isClass ? " is not static" : " is static"));

    auto* id = frame.Checked(env->FromReflectedField(found));
    return AccessAs(frame, frame.Ask(found, "getType", "()Ljava/lang/Class;"),
                    [&](auto, auto, auto get, auto getStatic) {
                        return _isClass ? (env->*getStatic)(type, id) : (env->*get)(_object, id);
                    });
}

class JniRuntime final : public JavaRuntime {
public:
    JavaObject Class(const std::string& name) override {
        const Frame frame;
        return JniPeer::Wrap(frame, frame.FindClass(name), JniPeer::Kind::Class);
    }

    JavaObject New(const std::string& className, const JavaArguments& arguments) override {
        const Frame frame;
        auto* type = frame.FindClass(className);
        const Arguments given(frame, arguments);
        auto* chosen =
            given.Choose(frame.Ask<jobjectArray>(type, "getConstructors", "()[Ljava/lang/reflect/Constructor;"),
                         [](jobject) { return true; });
        if (!chosen) throw JavaError(className + " has no constructor for these arguments");
        auto* id = frame.Checked(frame.env->FromReflectedMethod(chosen));
        return JniPeer::Wrap(frame, frame.Checked(frame.env->NewObjectA(type, id, given.Values())));
    }
};

void JNICALL SendMessage(JNIEnv*, jclass, jstring object, jstring method, jstring text) {
    const Frame frame;
    AndroidBridge::PostMessage(frame.Text(object), frame.Text(method), frame.Text(text));
}

void Connect() {
    char name[] = "sendMessage";
    char signature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    const JNINativeMethod native{name, signature, reinterpret_cast<void*>(&SendMessage)};
    const Frame frame;
    frame.Checked(frame.env->RegisterNatives(frame.FindClass(AndroidBridge::kPlayerClass), &native, 1));
    AndroidBridge::Install(std::make_shared<JniRuntime>());
}

}  // namespace
}  // namespace engine

/// The virtual machine calls this when the player's activity loads the engine's library.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* machine, void*) {
    engine::machine = machine;
    try {
        engine::Connect();
        return engine::kJniVersion;
    } catch (const engine::JavaError&) {
        return JNI_ERR;
    }
}
