#include "framework/CKeychainSecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qt5keychain/keychain.h>

#include <memory>

namespace
{
// Longest wait for the store's answer.
constexpr int AnswerTimeoutMs = 5000;

// Runs a job and waits for it; false when it failed or did not answer in time
// (the error then says why, OtherError for no answer). The job deletes itself
// once it finishes, also after a time-out.
bool runJob(QKeychain::Job* job, QString* text = nullptr, QKeychain::Error* error = nullptr)
{
    if (error)
        *error = QKeychain::OtherError;
    if (!QCoreApplication::instance()) {
        delete job;
        return false;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    auto result = std::make_shared<bool>(false);
    auto done = std::make_shared<bool>(false);
    auto answer = std::make_shared<QString>();
    auto code = std::make_shared<QKeychain::Error>(QKeychain::OtherError);
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [result, done, answer, code, waiting](QKeychain::Job* finished) {
        *done = true;
        *code = finished->error();
        *result = finished->error() == QKeychain::NoError;
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
            *answer = read->textData();
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(AnswerTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!*done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (*result && text)
        *text = *answer;
    if (error)
        *error = *code;
    return *result;
}
}

bool CKeychainSecretStore::readSecret(const QString& service, const QString& key, QString* secret)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    return runJob(job, secret);
}

bool CKeychainSecretStore::writeSecret(const QString& service, const QString& key, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(secret);
    return runJob(job);
}

bool CKeychainSecretStore::removeSecret(const QString& service, const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    return runJob(job);
}

bool CKeychainSecretStore::isAvailable(const QString& service)
{
    // A store that answers says whether it holds the key; one that does not is missing.
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(QStringLiteral("Availability"));
    QKeychain::Error error = QKeychain::OtherError;
    QString ignored;
    return runJob(job, &ignored, &error) || error == QKeychain::EntryNotFound;
}
