#pragma once

#include <string_view>

namespace grumb::test {

// A self-signed certificate for the name "localhost" only (not for 127.0.0.1), valid until 2126.
inline constexpr std::string_view localhostCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBljCCATugAwIBAgIUFPeQAV6lFFwJzqh+vWrbIH1xjYEwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTIyMzA4MTIzN1oYDzIxMjYxMTI5
MDgxMjM3WjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASc4rwZtxP3Db4a5bG+7xE2kXglQ5+Haw6HgfywUU7QWMIHMYdEIT5t
o3m/EFcgRi3YN4+3Igg89LcVj5KvjE6uo2kwZzAdBgNVHQ4EFgQUBWFZZga2TSsE
b/TPB1C30nX4R7kwHwYDVR0jBBgwFoAUBWFZZga2TSsEb/TPB1C30nX4R7kwDwYD
VR0TAQH/BAUwAwEB/zAUBgNVHREEDTALgglsb2NhbGhvc3QwCgYIKoZIzj0EAwID
SQAwRgIhAJpLFaWG92fCq0JAzRug2nCRauibjkXrPuyQNQXdmD6mAiEAiDoRuDpo
JMUn+ksUCHhdgECKD9K79aSvbvBEh/ivPuk=
-----END CERTIFICATE-----
)";

inline constexpr std::string_view localhostPrivateKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgK3QJGNclHuT+tUxC
WBMK9qAVud3MJkd03wsYm0nzPS2hRANCAASc4rwZtxP3Db4a5bG+7xE2kXglQ5+H
aw6HgfywUU7QWMIHMYdEIT5to3m/EFcgRi3YN4+3Igg89LcVj5KvjE6u
-----END PRIVATE KEY-----
)";

} // namespace grumb::test
