// The MAPI session automation object, driven through IDispatch by member name as a script drives it.

#include "platform/win32/Win32Services.h"

#include "platform/AnsiCodePage.h"

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
// The interface's member of the same name.
#undef SendMessage

#include <utility>

namespace wl::platform {

namespace {

constexpr const char* CantCreateObjectText = "ActiveX component can't create object";
constexpr std::int32_t NoSuchMember = 438;
constexpr const char* NoSuchMemberText = "Object doesn't support this property or method";

// Texts cross in the program's ANSI code page, without the system's best-fit look-alikes.
std::string ansiText(const BSTR text)
{
    // A null BSTR stands for an empty string; a server that raises an exception without a
    // description leaves one.
    if (!text)
        return {};
    return ansi::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text), SysStringLen(text)));
}

// A VARIANT that clears itself.
struct Variant {
    VARIANT v;
    Variant() { VariantInit(&v); }
    ~Variant() { VariantClear(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    // The builders below fill a raw VARIANT without freeing what it held, so it must be new or
    // already cleared. This one allocates a string the caller has to free, by VariantClear or
    // through Object::put.
    static void text(VARIANT& out, const std::string& s)
    {
        VariantInit(&out);
        const std::u16string wide = ansi::toUtf16(s);
        out.vt = VT_BSTR;
        out.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
    }
    static void boolean(VARIANT& out, bool b)
    {
        VariantInit(&out);
        out.vt = VT_BOOL;
        out.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    }
    static void integer(VARIANT& out, int i)
    {
        VariantInit(&out);
        out.vt = VT_I4;
        out.lVal = i;
    }
    // How automation marks an optional argument that was left out; the server then applies its own
    // default.
    static void missing(VARIANT& out)
    {
        VariantInit(&out);
        out.vt = VT_ERROR;
        out.scode = DISP_E_PARAMNOTFOUND;
    }
};

// An owned IDispatch reference.
class Object {
public:
    Object() = default;
    explicit Object(IDispatch* p) : m_p(p) {}
    ~Object()
    {
        if (m_p)
            m_p->Release();
    }
    Object(Object&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    // The old reference moves into o and is released when o dies, which for a temporary is the end
    // of the statement.
    Object& operator=(Object&& o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    explicit operator bool() const { return m_p != nullptr; }

    // args in the order a script writes them.
    AutomationError invoke(const wchar_t* name, WORD flags, std::initializer_list<VARIANT*> args, VARIANT* out)
    {
        // The name is looked up on each call. m_p must not be null here: an empty Object cannot be
        // invoked.
        DISPID id = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        if (FAILED(m_p->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
            return {NoSuchMember, NoSuchMemberText};
        // Automation wants the last argument first: Logon's profile, password, dialog go as
        // dialog, password, profile. The copies are shallow, so the caller still owns any strings
        // and clears them.
        VARIANT reversed[8];
        UINT count = 0;
        for (auto it = std::rbegin(args); it != std::rend(args) && count < 8; ++it)
            reversed[count++] = **it;
        DISPPARAMS params{reversed, nullptr, count, 0};
        DISPID putId = DISPID_PROPERTYPUT;
        // A property put has to pass its value as an argument named DISPID_PROPERTYPUT, or the
        // server may reject the call.
        if (flags == DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &putId;
            params.cNamedArgs = 1;
        }
        EXCEPINFO exception{};
        const HRESULT hr = m_p->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, out, &exception, nullptr);
        if (hr == DISP_E_EXCEPTION) {
            // A server may put off filling in the details until asked, so this runs before any
            // field is read.
            if (exception.pfnDeferredFillIn)
                exception.pfnDeferredFillIn(&exception);
            // A server sets either scode or wCode, so wCode counts only when scode is 0.
            AutomationError error{exception.scode ? static_cast<std::int32_t>(exception.scode) : exception.wCode,
                                  ansiText(exception.bstrDescription)};
            // The three strings belong to the caller of Invoke; they are freed only after the
            // description has been copied.
            SysFreeString(exception.bstrSource);
            SysFreeString(exception.bstrDescription);
            SysFreeString(exception.bstrHelpFile);
            return error;
        }
        if (FAILED(hr))
            return {static_cast<std::int32_t>(hr), "Automation error"};
        return {};
    }

    AutomationError call(const wchar_t* name, std::initializer_list<VARIANT*> args = {})
    {
        Variant ignored;
        return invoke(name, DISPATCH_METHOD, args, &ignored.v);
    }

    // A member that gives an object (a property or a method such as Add).
    AutomationError object(const wchar_t* name, WORD flags, Object& out)
    {
        Variant value;
        if (AutomationError e = invoke(name, flags, {}, &value.v))
            return e;
        if (value.v.vt != VT_DISPATCH || !value.v.pdispVal)
            return {NoSuchMember, NoSuchMemberText};
        // value releases its own reference when it goes out of scope, so out needs one more.
        value.v.pdispVal->AddRef();
        out = Object(value.v.pdispVal);
        return {};
    }

    // Clears value whether or not the put succeeded, so callers can refill the same VARIANT and
    // return early without a leak.
    AutomationError put(const wchar_t* name, VARIANT& value)
    {
        const AutomationError e = invoke(name, DISPATCH_PROPERTYPUT, {&value}, nullptr);
        VariantClear(&value);
        return e;
    }

private:
    IDispatch* m_p = nullptr;
};

class Win32MapiSession final : public IMapiSession {
public:
    Win32MapiSession(Object session, bool uninitialize) : m_session(std::move(session)), m_uninitialize(uninitialize)
    {
    }
    ~Win32MapiSession() override
    {
        // Released by hand because members are destroyed after this body, and the session must be
        // gone before COM is closed.
        m_session = Object();
        if (m_uninitialize)
            CoUninitialize();
    }

    AutomationError Logon(const std::string& profileName, bool showDialog) override
    {
        VARIANT profile, password, dialog;
        Variant::text(profile, profileName);
        Variant::missing(password);
        Variant::boolean(dialog, showDialog);
        const AutomationError e = m_session.call(L"Logon", {&profile, &password, &dialog});
        VariantClear(&profile);
        return e;
    }

    // Walks from the session to its outbox, adds a mail there, fills it, adds and resolves one
    // recipient, then sends. Each step needs the object from an earlier one, and the first error
    // ends the walk before Send.
    AutomationError SendMessage(const MapiMessage& message) override
    {
        Object outbox, messages, mail, recipients, recipient;
        if (AutomationError e = m_session.object(L"Outbox", DISPATCH_PROPERTYGET, outbox))
            return e;
        if (AutomationError e = outbox.object(L"Messages", DISPATCH_PROPERTYGET, messages))
            return e;
        if (AutomationError e = messages.object(L"Add", DISPATCH_METHOD, mail))
            return e;
        VARIANT value;
        Variant::text(value, message.subject);
        if (AutomationError e = mail.put(L"Subject", value))
            return e;
        Variant::text(value, message.text);
        if (AutomationError e = mail.put(L"Text", value))
            return e;
        if (AutomationError e = mail.object(L"Recipients", DISPATCH_PROPERTYGET, recipients))
            return e;
        if (AutomationError e = recipients.object(L"Add", DISPATCH_METHOD, recipient))
            return e;
        Variant::text(value, message.recipientName);
        if (AutomationError e = recipient.put(L"Name", value))
            return e;
        Variant::integer(value, message.recipientType);
        if (AutomationError e = recipient.put(L"Type", value))
            return e;
        VARIANT noDialog, noCopy;
        Variant::boolean(noDialog, false);
        // Resolve matches the name to an address book entry; false keeps it from asking the user.
        if (AutomationError e = recipient.call(L"Resolve", {&noDialog}))
            return e;
        // The first argument of Send is left out, not false, so the server's default holds for it.
        Variant::missing(noCopy);
        return mail.call(L"Send", {&noCopy, &noDialog});
    }

    AutomationError Logoff() override { return m_session.call(L"Logoff"); }

private:
    Object m_session;
    bool m_uninitialize;
};

} // namespace

std::unique_ptr<IMapiSession> Win32Mapi::CreateSession(AutomationError& error)
{
    error = {};
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE, for a thread that already has COM, counts as success and needs its own
    // CoUninitialize. When the thread has another threading model the call fails and nothing must
    // be undone, but COM can still be used.
    const bool uninitialize = SUCCEEDED(init);
    CLSID clsid{};
    IDispatch* dispatch = nullptr;
    if (FAILED(CLSIDFromProgID(L"MAPI.Session", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(&dispatch))) ||
        !dispatch) {
        if (uninitialize)
            CoUninitialize();
        error = {VB_E_CANT_CREATE_OBJECT, CantCreateObjectText};
        return nullptr;
    }
    // The session takes over both the reference from CoCreateInstance and the duty to call
    // CoUninitialize, so it has to be destroyed on this same thread.
    return std::make_unique<Win32MapiSession>(Object(dispatch), uninitialize);
}

} // namespace wl::platform
