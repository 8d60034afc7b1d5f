#include "remote/ssh/LoginQuestion.h"

#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <initializer_list>

namespace
{
// One marker of a question: a whole word or words ("mot de passe"), the beginning of a word when
// written with a closing '*' ("wiederhol*"), and in scripts written without blanks between words
// any piece of the text.
struct SMarker
{
    QString text;
    bool stem = false;
    bool anywhere = false;
};

bool isUnspacedScript(QChar c)
{
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Thai:
        return true;
    default:
        return false;
    }
}

QString fold(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C).toCaseFolded();
}

QVector<SMarker> markers(std::initializer_list<const char*> list)
{
    QVector<SMarker> result;
    for (const char* entry : list) {
        SMarker marker;
        marker.text = fold(QString::fromUtf8(entry));
        marker.stem = marker.text.endsWith('*');
        if (marker.stem)
            marker.text.chop(1);
        marker.anywhere = std::any_of(marker.text.begin(), marker.text.end(), isUnspacedScript);
        result.append(marker);
    }
    return result;
}

// Words for the account's password.
const QVector<SMarker>& passwordMarkers()
{
    static const QVector<SMarker> list = markers({"password",     "passwort",     "kennwort",
                                                  "mot de passe", "contraseña",   "contrasenya",
                                                  "senha",        "wachtwoord",   "lösenord",
                                                  "lösenordet",   "passord",      "passordet",
                                                  "adgangskode",  "adgangskoden", "salasana",
                                                  "hasło",        "hasła",        "haslo",
                                                  "hasla",        "heslo",        "hesla",
                                                  "jelszó",       "jelszót",      "jelszo",
                                                  "parola",       "parolă",       "parool",
                                                  "parole",       "şifre*",       "sifre*",
                                                  "geslo",        "lozinka",      "lozinku",
                                                  "slaptažodis",  "mật khẩu",     "kata sandi",
                                                  "kata laluan",  "парол*",       "κωδικός πρόσβασης",
                                                  "συνθηματικό",  "パスワード",   "密码",
                                                  "密碼",         "口令",         "암호",
                                                  "비밀번호",     "סיסמה",        "كلمة المرور",
                                                  "كلمة السر",    "รหัสผ่าน",       "पासवर्ड"});
    return list;
}

// Words of a one-time code, a token, a PIN or a second factor.
const QVector<SMarker>& codeMarkers()
{
    static const QVector<SMarker> list = markers(
        {"code",         "codes",         "codice",     "código",        "codigo",     "kod",          "kód",
         "kode",         "koodi",         "код",        "passcode",      "token",      "otp",          "totp",
         "hotp",         "oath",          "pin",        "sms",           "2fa",        "mfa",          "authenticator",
         "yubikey",      "one time",      "onetime",    "second factor", "2nd factor", "security key", "verification",
         "vérification", "verifizierung", "challenge",  "response",      "einmal*",    "usage unique", "un solo uso",
         "monouso",      "eenmalig*",     "engång*",    "engangs*",      "kertakäyt*", "jednorazow*",  "jednorázov*",
         "egyszer*",     "tek kullanım*", "одноразов*", "ワンタイム",    "コード",     "验证",         "驗證",
         "一次性",       "动态",          "動態",       "일회용",        "코드",       "인증번호"});
    return list;
}

// Endings of compound words that name a code ("Bestätigungscode", "engångskod").
const QStringList& codeEndings()
{
    static const QStringList list = {"code", "kode", "kod", "kód", "koodi", "код"};
    return list;
}

// Words of a new password or of its repetition.
const QVector<SMarker>& newPasswordMarkers()
{
    static const QVector<SMarker> list = markers(
        {"new",       "again",    "retype",    "re type",  "reenter",    "re enter",  "repeat*",    "confirm*",
         "verify",    "neu",      "neue",      "neues",    "neuen",      "neuer",     "erneut",     "wiederhol*",
         "bestätig*", "nouveau",  "nouvel",    "nouvelle", "retap*",     "ressais*",  "encore",     "nueva",
         "nuevo",     "repit*",   "vuelv*",    "nuova",    "nuovo",      "reimmett*", "ripet*",     "conferm*",
         "novamente", "redigit*", "nova",      "novo",     "nieuw*",     "herhaal*",  "opnieuw",    "bevestig*",
         "ny",        "nya",      "nye",       "nytt",     "igen",       "gjenta*",   "bekräfta*",  "bekræft*",
         "bekreft*",  "uusi",     "uude*",     "vahvist*", "nowe",       "nowy",      "nowa",       "nowego",
         "ponownie",  "powtórz*", "potwierd*", "nové",     "nový",       "nového",    "znovu",      "zopakuj*",
         "potvrd*",   "új",       "újra",      "ismét",    "megerősít*", "yeni",      "yeniden",    "tekrar",
         "doğrula*",  "nou",      "nouă",      "нов*",     "повтор*",    "подтвер*",  "ещё",        "еще",
         "снова",     "знову",    "νέο",       "νέα",      "νέος",       "ξανά",      "επιβεβαίω*", "επανάλη*",
         "新",        "再",       "确认",      "確認",     "もう一度",   "새",        "다시",       "확인"});
    return list;
}

// Words after which "confirm" or "verify" gives the purpose of the password ("Enter your password to
// confirm your identity"), not its repetition.
const QStringList& purposeWords()
{
    static const QStringList list = {"to", "pour", "para", "per", "zu", "te", "att", "at", "å"};
    return list;
}

// The question without the names in it: a token holding '@' or '\' ("kim@nova:", "(kim@host)",
// "DOMAIN\kim"), a dotted name ("encore.example.org"), and the given names as whole words.
QString withoutNames(const QString& question, const QStringList& names)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression dotted(QStringLiteral("[\\p{L}\\p{N}]\\.[\\p{L}\\p{N}]"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList kept;
    for (const QString& token : question.split(blanks, Qt::SkipEmptyParts))
        if (!token.contains('@') && !token.contains('\\') && !token.contains(dotted))
            kept.append(token);
    QString text = kept.join(' ');
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const QRegularExpression whole(
            QString("(?<![\\p{L}\\p{N}\\p{M}])%1(?![\\p{L}\\p{N}\\p{M}])").arg(QRegularExpression::escape(fold(name))),
            QRegularExpression::UseUnicodePropertiesOption);
        text.replace(whole, QStringLiteral(" "));
    }
    return text;
}

// The words of a folded text, apart by single blanks, with a blank at each end.
QString wordsOf(const QString& text)
{
    QString words(QStringLiteral(" "));
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c.isMark())
            words += c;
        else if (!words.endsWith(' '))
            words += ' ';
    }
    if (!words.endsWith(' '))
        words += ' ';
    return words;
}

// Whether the words hold the marker; with purposes, not where a purpose word comes just before it.
bool holds(const QString& words, const SMarker& marker, bool purposes = false)
{
    if (marker.anywhere)
        return words.contains(marker.text);
    const QString needle = ' ' + marker.text + (marker.stem ? QString() : QStringLiteral(" "));
    for (int at = words.indexOf(needle); at >= 0; at = words.indexOf(needle, at + 1)) {
        if (!purposes)
            return true;
        const QString before = words.left(at).section(' ', -1);
        if (!purposeWords().contains(before))
            return true;
    }
    return false;
}

bool holdsAny(const QString& words, const QVector<SMarker>& list, bool purposes = false)
{
    return std::any_of(list.begin(), list.end(), [&](const SMarker& marker) { return holds(words, marker, purposes); });
}

// Whether a word is a compound that ends in a code ("passcode", "engångskod"), the password's own
// words set apart ("adgangskode").
bool endsInCode(const QString& word)
{
    if (holdsAny(' ' + word + ' ', passwordMarkers()))
        return false;
    return std::any_of(codeEndings().begin(), codeEndings().end(),
                       [&](const QString& ending) { return word.endsWith(ending); });
}
} // namespace

LoginQuestion_e classifyLoginQuestion(const QString& question, bool echo, const QStringList& names)
{
    // A question answered in the clear never gets a secret.
    if (echo)
        return LoginQuestionOther;
    const QString words = wordsOf(fold(withoutNames(fold(question), names)));
    const QStringList list = words.split(' ', Qt::SkipEmptyParts);
    if (holdsAny(words, codeMarkers()) || std::any_of(list.begin(), list.end(), endsInCode))
        return LoginQuestionOneTimeCode;
    if (holdsAny(words, newPasswordMarkers(), true))
        return LoginQuestionNewPassword;
    if (holdsAny(words, passwordMarkers()))
        return LoginQuestionPassword;
    return LoginQuestionUnknown;
}
