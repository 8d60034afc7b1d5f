#include "remote/ssh/LoginQuestion.h"

#include <QRegularExpression>

namespace
{
// The list as the questions are read: composed and case-folded.
QStringList folded(const QStringList& list)
{
    QStringList result;
    for (const QString& entry : list)
        result.append(entry.normalized(QString::NormalizationForm_C).toCaseFolded());
    return result;
}

// Words for the account's password, found anywhere in the text (they also end compounds such as
// "Einmalpasswort", which the markers below turn away).
const QStringList& passwordWords()
{
    static const QStringList words = folded({
        "password", "passwort", "kennwort", "mot de passe", "contraseña", "contrasenya", "senha", "wachtwoord",
        "lösenord", "passord", "adgangskode", "salasana", "hasło", "haslo", "heslo", "jelszó", "jelszo", "parola",
        "parolă", "parool", "parole", "şifre", "sifre", "geslo", "lozinka", "slaptažodis", "mật khẩu", "kata sandi",
        "kata laluan", "парол", "κωδικός πρόσβασης", "συνθηματικό", "パスワード", "密码", "密碼", "口令", "암호",
        "비밀번호", "סיסמה", "كلمة المرور", "كلمة السر", "รหัสผ่าน", "पासवर्ड"});
    return words;
}

// Whole words that mark another answer: a new password, its repetition, a code.
const QStringList& otherWords()
{
    static const QStringList words = folded({"new",  "again", "pin",  "sms",   "2fa",  "mfa",  "authenticator", "ny",
                                      "nya",  "nye",   "nytt", "igen",  "nou",  "nouă", "nova",          "novo",
                                      "nowe", "nowy",  "nowa", "nowego", "nové", "nový", "új",           "yeni",
                                      "encore", "ещё", "еще",  "снова"});
    return words;
}

// Beginnings of words that mark another answer.
const QStringList& otherStems()
{
    static const QStringList stems = folded({
        "retype",   "re type",    "reenter",   "re enter",  "repeat",    "confirm",   "verif",      "vérif",
        "one time", "onetime",    "challenge", "response",  "neu",       "erneut",    "wiederhol",  "bestätig",
        "nouv",     "retap",      "ressais",   "usage unique", "nuev",   "repit",     "vuelv",      "un solo uso",
        "nuov",     "reimmett",   "ripet",     "conferm",   "monouso",   "novamente", "redigit",    "nieuw",
        "herhal",   "herhaal",    "opnieuw",   "bevestig",  "eenmalig",  "gjenta",    "bekräfta",   "bekræft",
        "bekreft",  "engång",     "engangs",   "uusi",      "uude",      "vahvist",   "kertakäyt",  "ponownie",
        "powtórz",  "potwierd",   "jednorazow", "znovu",    "zopakuj",   "potvrd",    "jednorázov", "újra",
        "ismét",    "megerősít",  "egyszer",   "reintrodu", "tekrar",    "yeniden",   "doğrula",    "tek kullanım",
        "нов",      "повтор",     "подтвер",   "одноразов", "знову",     "перевір",   "провер",     "νέο",
        "νέα",      "ξανά",       "επιβεβαίω", "επανάλη"});
    return stems;
}

// Pieces that mark another answer wherever they stand (codes end many compounds; the scripts
// below write no blanks between words).
const QStringList& otherPieces()
{
    static const QStringList pieces = folded({
        "code", "codice", "código", "kod", "kód", "koodi", "код", "token", "otp", "oath", "yubikey", "einmal",
        "新", "再", "确认", "確認", "验证", "驗證", "一次性", "动态", "動態", "ワンタイム", "もう一度", "コード",
        "새", "다시", "확인", "일회용", "코드", "인증번호"});
    return pieces;
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}
}

LoginQuestion_e classifyLoginQuestion(const QString& question, bool echo, const QStringList& names)
{
    // A question answered in the clear never gets a secret.
    if (echo)
        return LoginQuestionOther;
    QString text = question.normalized(QString::NormalizationForm_C).toCaseFolded();
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const QRegularExpression whole(
            QString("(?<![\\p{L}\\p{N}\\p{M}])%1(?![\\p{L}\\p{N}\\p{M}])")
                .arg(QRegularExpression::escape(name.normalized(QString::NormalizationForm_C).toCaseFolded())),
            QRegularExpression::UseUnicodePropertiesOption);
        text.replace(whole, QStringLiteral(" "));
    }
    // Words apart by single blanks, with a blank at each end.
    QString words(QStringLiteral(" "));
    for (const QChar c : qAsConst(text)) {
        if (isWordCharacter(c))
            words += c;
        else if (!words.endsWith(' '))
            words += ' ';
    }
    if (!words.endsWith(' '))
        words += ' ';

    bool password = false;
    QString rest = words;
    for (const QString& word : passwordWords()) {
        if (rest.contains(word)) {
            password = true;
            rest.replace(word, QStringLiteral(" "));
        }
    }
    for (const QString& word : otherWords())
        if (rest.contains(' ' + word + ' '))
            return LoginQuestionOther;
    for (const QString& stem : otherStems())
        if (rest.contains(' ' + stem))
            return LoginQuestionOther;
    for (const QString& piece : otherPieces())
        if (rest.contains(piece))
            return LoginQuestionOther;
    return password ? LoginQuestionPassword : LoginQuestionUnknown;
}
