// Signatures made by the real minisign tool with the test keys in keys/, checked the way the
// updater checks a package, and every way of tampering with them refused.

#include "signature/minisign.h"

#include <QBuffer>
#include <QFile>
#include <QList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using harlune::MinisignKey;
using harlune::MinisignSignature;
using harlune::read_minisign_key;
using harlune::read_minisign_signature;
using harlune::Verdict;

QByteArray file(const char* relative) {
    QFile f(QStringLiteral(HARLUNE_UPDATE_TEST_FILES "/") + QLatin1String(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative;
    return f.readAll();
}

QString base64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

MinisignKey test_key() {
    const auto key = read_minisign_key(base64(file("keys/test-key.pub")));
    EXPECT_TRUE(key.has_value());
    return key.value_or(MinisignKey{});
}

Verdict verify(QByteArray data, const QByteArray& minisig) {
    const auto signature = read_minisign_signature(base64(minisig));
    EXPECT_TRUE(signature.has_value()) << minisig.toStdString();
    if (!signature) {
        return Verdict::Unreadable;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return harlune::verify_minisign(buffer, *signature, test_key());
}

// A .minisig file with one of its four lines changed.
QByteArray with_line(const QByteArray& minisig, int index,
                     const std::function<QByteArray(QByteArray)>& change) {
    QList<QByteArray> lines = minisig.split('\n');
    lines[index] = change(lines[index]);
    return lines.join('\n');
}

// A signature line (Base64) with some of its bytes changed.
QByteArray with_bytes(const QByteArray& line, int at, const QByteArray& bytes) {
    QByteArray raw = QByteArray::fromBase64(line);
    raw.replace(at, bytes.size(), bytes);
    return raw.toBase64();
}

struct SignedCase {
    const char* name;
    const char* minisig;
    bool prehashed;
};

class Signed : public ::testing::TestWithParam<SignedCase> {
protected:
    QByteArray payload = file("signed/payload.txt");
    QByteArray minisig = file(GetParam().minisig);
};

TEST_P(Signed, Verifies) {
    const auto signature = read_minisign_signature(base64(minisig));
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->prehashed, GetParam().prehashed);
    EXPECT_EQ(verify(payload, minisig), Verdict::Verified);
}

TEST_P(Signed, ATamperedPayloadIsRefused) {
    for (const QByteArray& tampered :
         {payload + "x", payload.left(payload.size() - 1), QByteArray(), payload.toUpper()}) {
        EXPECT_EQ(verify(tampered, minisig), Verdict::BadSignature) << tampered.toStdString();
    }
}

TEST_P(Signed, AChangedTrustedCommentIsRefused) {
    const QByteArray changed =
        with_line(minisig, 2, [](QByteArray line) { return line + " and more"; });
    EXPECT_EQ(verify(payload, changed), Verdict::BadTrustedComment);
}

TEST_P(Signed, AChangedGlobalSignatureIsRefused) {
    const QByteArray changed =
        with_line(minisig, 3, [](QByteArray line) { return with_bytes(line, 0, "\x01\x02"); });
    EXPECT_EQ(verify(payload, changed), Verdict::BadTrustedComment);
}

TEST_P(Signed, AChangedSignatureIsRefused) {
    const QByteArray changed =
        with_line(minisig, 1, [](QByteArray line) { return with_bytes(line, 10, "\x01\x02"); });
    EXPECT_EQ(verify(payload, changed), Verdict::BadSignature);
}

TEST_P(Signed, AnotherKeyIdIsRefused) {
    const QByteArray changed = with_line(
        minisig, 1, [](QByteArray line) { return with_bytes(line, 2, QByteArray(8, '\0')); });
    EXPECT_EQ(verify(payload, changed), Verdict::KeyIdMismatch);
}

TEST_P(Signed, TheOtherAlgorithmNameIsRefused) {
    // The same signature claimed for the other algorithm signs another message.
    const QByteArray changed = with_line(minisig, 1, [this](QByteArray line) {
        return with_bytes(line, 0, GetParam().prehashed ? "Ed" : "ED");
    });
    EXPECT_EQ(verify(payload, changed), Verdict::BadSignature);
}

INSTANTIATE_TEST_SUITE_P(
    Algorithms, Signed,
    ::testing::Values(SignedCase{"prehashed", "signed/payload.txt.prehashed.minisig", true},
                      SignedCase{"legacy", "signed/payload.txt.legacy.minisig", false}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(Minisign, ASignatureByAnotherKeyIsRefused) {
    EXPECT_EQ(verify(file("signed/payload.txt"), file("signed/payload.txt.other-key.minisig")),
              Verdict::KeyIdMismatch);
}

TEST(Minisign, AnotherKeysSignatureUnderOurKeyIdIsRefused) {
    const QByteArray ours = file("signed/payload.txt.prehashed.minisig");
    const QByteArray our_id = QByteArray::fromBase64(ours.split('\n')[1]).mid(2, 8);
    const QByteArray forged =
        with_line(file("signed/payload.txt.other-key.minisig"), 1,
                  [&](QByteArray line) { return with_bytes(line, 2, our_id); });
    EXPECT_EQ(verify(file("signed/payload.txt"), forged), Verdict::BadSignature);
}

TEST(Minisign, TheKeyIsReadFromItsFile) {
    const QByteArray pub = file("keys/test-key.pub");
    const auto key = read_minisign_key(base64(pub));
    ASSERT_TRUE(key);
    const QByteArray raw = QByteArray::fromBase64(pub.split('\n')[1]);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(key->key_id.data()), 8), raw.mid(2, 8));
    // The file as the build takes it: 152 characters of Base64.
    EXPECT_EQ(base64(pub).size(), 152);
}

class NotAKey : public ::testing::TestWithParam<QByteArray> {};

TEST_P(NotAKey, IsRefused) {
    EXPECT_FALSE(read_minisign_key(base64(GetParam())).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotAKey,
    ::testing::Values(
        QByteArray(), QByteArray("untrusted comment: k\n"),
        QByteArray("untrusted comment: k\nRWQnJ8W+FLLTfUow\n"),
        QByteArray("comment: k\nRWQnJ8W+FLLTfUowg4UxG9eTf81+8pCkxWWWoS/pSLEd3XvQJehMGa1/\n"),
        QByteArray(
            "untrusted comment: k\nRVQnJ8W+FLLTfUowg4UxG9eTf81+8pCkxWWWoS/pSLEd3XvQJehMGa1/\n"),
        QByteArray("untrusted comment: "
                   "k\nRWQnJ8W+FLLTfUowg4UxG9eTf81+8pCkxWWWoS/pSLEd3XvQJehMGa1/\nmore\n"),
        QByteArray(100000, 'A')));

TEST(Minisign, TextThatIsNotBase64IsNoKeyAndNoSignature) {
    EXPECT_FALSE(read_minisign_key(QStringLiteral("not base64 at all!")));
    EXPECT_FALSE(read_minisign_signature(QStringLiteral("not base64 at all!")));
}

TEST(Minisign, AMalformedSignatureFileIsNoSignature) {
    const QByteArray good = file("signed/payload.txt.prehashed.minisig");
    const QList<QByteArray> lines = good.split('\n');
    for (const QByteArray& bad :
         {QByteArray(), lines.mid(0, 3).join('\n'),
          with_line(good, 2, [](QByteArray) { return QByteArray("comment: no"); }),
          with_line(good, 1, [](QByteArray line) { return with_bytes(line, 0, "Xd"); }),
          with_line(good, 1, [](QByteArray line) { return line.left(40); }),
          with_line(good, 3, [](QByteArray line) { return line.left(40); })}) {
        EXPECT_FALSE(read_minisign_signature(base64(bad))) << bad.toStdString();
    }
}

} // namespace
