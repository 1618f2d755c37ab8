/*
 * Tests digests, encodings, ciphers, signatures and random ids. Fixed results come from published
 * vectors or other tools, so the functions are checked against more than their own inverse.
 * Functions named Try return an empty optional for malformed text, while the ciphers throw
 * CryptoError. The last test forks the process to check that parent and child do not draw the same
 * ids.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/crypto/cipher.h"
#include "base/crypto/digest.h"
#include "base/crypto/encoding.h"
#include "base/crypto/random.h"
#include "base/crypto/signature.h"
#include "base/text/pattern.h"
#include "support/base/temp_folder.h"

namespace base {
namespace {

TEST(Digests, MatchThePublishedVectors) {
    EXPECT_EQ(Md5Hex({}), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ToHex(Hmac(DigestKind::Md5, "Jefe", "what do ya want for nothing?")), "750c783e6ab0b503eaa86e310a5db738");
    // An empty key and an empty message are valid input.
    EXPECT_EQ(ToHex(Hmac(DigestKind::Md5, {}, {})), "74e6f7298a9c2d168935f58c001bad88");
    // Two rounds and 16 bytes of output, so the 20-byte SHA-1 block is cut short.
    EXPECT_EQ(ToHex(Pbkdf2(DigestKind::Sha1, "password", "salt", 2, 16)), "eaf6063066eac373e8e9208159e7c5bf");
}

TEST(Digests, TakeFilesAndPieces) {
    const support::TempFolder folder;
    // A million bytes, so the file is unlikely to pass through in a single small read.
    EXPECT_EQ(Md5HexOfFile(folder.Write("file", std::string(1'000'000, 'a'))), "7707d6ae4e027c70eea2a935c2296f21");
    Digest digest(DigestKind::Md5);
    EXPECT_EQ(digest.Add("a").Add("bc").FinishHex(), Md5Hex("abc"));
    // FinishHex resets the digest, so this hashes "d" alone and not "abcd".
    EXPECT_EQ(digest.Add("d").FinishHex(), Md5Hex("d"));
}

TEST(Encodings, RoundTripAndRefuseMalformedText) {
    // One byte left over needs two padding signs, and two bytes need one. The last case yields the
    // alphabet's two symbols, + and /.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\xFB\xFF\xFE", "+//+"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(ToBase64(bytes), text);
        EXPECT_EQ(FromBase64(text), bytes);
    }
    EXPECT_EQ(FromBase64(" Zm\r\n8= "), "fo");
    // Missing padding, too much padding, data after the padding, and a letter of the URL alphabet.
    // Spaces and line breaks, as above, are ignored.
    for (const char* text : {"Zg", "Z===", "Zg==Zg==", "Zm-v"}) EXPECT_FALSE(TryFromBase64(text)) << text;
    EXPECT_EQ(ToHex(TryFromHex("0aFf").value(), LetterCase::Upper), "0AFF");
    // An odd number of digits, a letter that is not a hex digit, and a sign, which a number parser
    // might accept.
    for (const char* text : {"a", "0g", "-1"}) EXPECT_FALSE(TryFromHex(text)) << text;
}

TEST(Aes, CbcAgreesWithOtherToolsAndRefusesBadInput) {
    const std::string key(32, 'k');
    const std::string iv(16, 'i');
    // The text fills exactly one 16-byte block, so the padding adds a whole second block and the
    // result has 32 bytes.
    const std::string cipher = AesCbcEncrypt("sixteen bytes!!!", key, iv);
    EXPECT_EQ(ToHex(cipher), "f42f0b4a8357cb2f9d0d414b45a506b821d5323915f0a5402ba4fd41645d9d8b");
    EXPECT_EQ(AesCbcDecrypt(cipher, key, iv), "sixteen bytes!!!");
    // Without the last block the text ends in "!", which is 33 and so no valid padding length for
    // 16-byte blocks.
    EXPECT_THROW((void)AesCbcDecrypt(cipher.substr(0, 16), key, iv), CryptoError);
    EXPECT_THROW((void)AesCbcEncrypt("x", "short", iv), CryptoError);
    EXPECT_THROW((void)AesCbcEncrypt("x", key, "short"), CryptoError);
}

TEST(Aes, GcmNoticesAnyChange) {
    const std::string key = RandomBytes(32);
    const std::string sealed = AesGcmSeal("secret", key);
    EXPECT_EQ(AesGcmOpen(sealed, key), "secret");
    EXPECT_EQ(AesGcmOpen(AesGcmSeal("", key), key), "");
    // Sealing the same text twice must differ, because each call uses fresh random bytes.
    EXPECT_NE(AesGcmSeal("secret", key), sealed);
    // Flips one bit in each byte in turn, and also cuts the text at each length from 0 up. No part
    // may be left out of the authentication.
    for (size_t i = 0; i < sealed.size(); ++i) {
        std::string changed = sealed;
        changed[i] ^= 1;
        EXPECT_THROW((void)AesGcmOpen(changed, key), CryptoError) << i;
        EXPECT_THROW((void)AesGcmOpen(sealed.substr(0, i), key), CryptoError) << i;
    }
}

TEST(Rsa, WorksFromKeyParts) {
    const RsaKey key{
        FromBase64("spUXf8NoILcNThY3mYt3LsSwo4DRpNNqQXiHmqxhotrAUtjPp6c4MFh4XmsSuJG115ayYt4gOHVeFpdIcGR9PQ=="),
        FromBase64("AQAB"),
        FromBase64("bp1u6tKM4wa/lQip88+xSSTIDN6z/JZ/kIIp7KKt74LqwhxUX52dUxd/eiSw+I4nZ7b1z6rfN8jwxkeCxAbROQ=="),
        FromBase64("4FVBVAmvyDnPclnWZUqktUek+zZrzDoJcPqYM9TnFpM="),
        FromBase64("y8qKkH3N4pun0fR17utW4tXA0a56r0sEfGUCcQYILu8="),
        FromBase64("m+9HKNZO5PwiUddWqzQWh5gUezaZ+e0BsRHQCH9eXpc="),
        FromBase64("qF345vGZJOxW1UZ0HOVATn4tJM9TOvnuhdtqDfjez+8="),
        FromBase64("ldJaaXRvs0cpQS9/hN3cegMfW8Elp50Mi4iT82cmtKc=")};
    // Modulus and exponent are enough to encrypt. Decrypting with this key must throw, as shown
    // below.
    const RsaKey publicKey{key.modulus, key.exponent};
    // Encryption pads with random bytes, so its output cannot be compared with a fixed text. A
    // ciphertext made elsewhere is decrypted instead.
    const std::string fromAnotherTool =
        FromBase64("OqlyMHKsCgmQvY7zRFzhmOZCdn1zDbyUscBjUXXpK4PBoJ+PLDz2pBhXg/s6qn5BV9cLEu6tmAfiSfSi18QDpw==");
    EXPECT_EQ(RsaDecrypt(fromAnotherTool, key), "hello");
    EXPECT_EQ(RsaDecrypt(RsaEncrypt("again", publicKey), key), "again");
    // The modulus has 64 bytes and the padding takes at least 11, which leaves 53 for the message.
    // 54 is the first length that is too long.
    EXPECT_THROW((void)RsaEncrypt(std::string(54, 'x'), publicKey), CryptoError);
    EXPECT_THROW((void)RsaDecrypt(fromAnotherTool, publicKey), CryptoError);
    EXPECT_THROW((void)RsaEncrypt("x", {}), CryptoError);
}

TEST(Signatures, HoldOnlyForTheirMessageAndKey) {
    // The public key is derived from the private one, so a published pair checks the derivation
    // without signing.
    const auto published = TryFromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    EXPECT_EQ(ToHex(PublicKeyOf(published.value())),
              "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");

    const SigningKeys keys = NewSigningKeys();
    const std::string signature = Sign("module", keys.privateKey);
    EXPECT_TRUE(VerifySignature("module", signature, keys.publicKey));
    EXPECT_FALSE(VerifySignature("modulf", signature, keys.publicKey));
    EXPECT_FALSE(VerifySignature("module", signature, NewSigningKeys().publicKey));
    // An empty signature or key gives false and does not throw.
    EXPECT_FALSE(VerifySignature("module", "", keys.publicKey));
    EXPECT_FALSE(VerifySignature("module", signature, ""));
}

TEST(Uuids, AreWellFormedAndFresh) {
    // The fixed 4 is the version of a random UUID, and 8, 9, a or b is its variant.
    EXPECT_TRUE(Pattern("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$").IsMatch(NewUuid()));
    EXPECT_NE(NewUuid(), NewUuid());

    // A forked child gives none of those that its parent gives next.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The ids made above have already used the generator, so the child inherits a copy of whatever
    // state it keeps. Without a fresh seed both sides would continue with the same ids.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::string mine;
        for (int i = 0; i < 4; ++i) mine += NewUuid();
        // _exit ends the child at once, so it does not go on with the remaining tests or flush
        // output copied from the parent. The four ids make 144 bytes, small enough for a pipe to
        // take in one write.
        _exit(write(ends[1], mine.data(), mine.size()) == static_cast<ssize_t>(mine.size()) ? 0 : 1);
    }
    std::string parents;
    for (int i = 0; i < 4; ++i) parents += NewUuid();
    // The parent's end for writing is closed first, so that a child that dies unheard ends the read.
    close(ends[1]);
    std::string childs(parents.size(), '\0');
    // A child that failed before writing gives 0 here, not 144.
    EXPECT_EQ(read(ends[0], childs.data(), childs.size()), static_cast<ssize_t>(childs.size()));
    waitpid(child, nullptr, 0);
    close(ends[0]);
    // Each 36-character id of the child is looked up among all of the parent's, so a shifted
    // sequence is noticed too.
    for (size_t at = 0; at < parents.size(); at += 36)
        EXPECT_EQ(parents.find(childs.substr(at, 36)), std::string::npos);
}

}  // namespace
}  // namespace base
