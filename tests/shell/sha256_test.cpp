#include "shell/sha256.h"

#include <gtest/gtest.h>

namespace orb::shell {
namespace {

TEST(sha256, known_digests) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 64 bytes, 55 and 56 bytes: the padding edge cases.
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [in, hex] : cases) {
        SCOPED_TRACE(in.size());
        EXPECT_EQ(to_hex(sha256_of(in)), hex);
    }
}

TEST(sha256, pieces_give_the_digest_of_the_whole) {
    std::string text = "The quick brown fox jumps over the lazy dog, again and again and again.";
    for (size_t cut : {size_t(0), size_t(1), size_t(63), size_t(64), text.size()}) {
        sha256 s;
        s.update(std::string_view(text).substr(0, cut));
        s.update(std::string_view(text).substr(cut));
        EXPECT_EQ(s.finish(), sha256_of(text)) << cut;
    }
}

TEST(sha256, hmac_known_values) {
    // Test cases 1, 2 and 6 (key longer than a block) of the HMAC-SHA-256 test vectors.
    EXPECT_EQ(to_hex(hmac_sha256(std::string(20, '\x0b'), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(to_hex(hmac_sha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(to_hex(hmac_sha256(std::string(131, '\xaa'),
                                 "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(sha256, pbkdf2_known_values) {
    struct c {
        int iterations;
        size_t len;
        const char* hex;
    };
    const c cases[] = {
        {1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {1, 40, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b4dbf3a2f3dad3377"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.iterations);
        EXPECT_EQ(to_hex(pbkdf2_hmac_sha256("password", "salt", x.iterations, x.len)), x.hex);
    }
}

}  // namespace
}  // namespace orb::shell
