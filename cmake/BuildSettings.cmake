# Build settings compiled into BuildConfig.h. The defaults name no real host, address or feed: a
# build without them sends feedback by mail only and has no updater. Each value is checked here, so
# that nothing but a plain value can reach the generated header.
set(TAVELIN_BUILD_NUMBER "1" CACHE STRING "The build number shown beside the version")
set(TAVELIN_SITE_HOST "" CACHE STRING "Host name of the web site that takes feedback (empty: none)")
set(TAVELIN_CONTACT_ADDRESS "" CACHE STRING "E-mail address users can write to (empty: none)")
set(TAVELIN_UPDATE_FEED_URL "" CACHE STRING "HTTPS address of the signed update feed (empty: no updater)")
set(TAVELIN_UPDATE_PUBLIC_KEY "" CACHE STRING "Base64 Ed25519 public key that signs the update feed")

function(tavelin_check_setting name pattern what)
  if(NOT "${${name}}" STREQUAL "" AND NOT "${${name}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name} must be ${what}, not \"${${name}}\"")
  endif()
endfunction()

set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
tavelin_check_setting(TAVELIN_BUILD_NUMBER "^[0-9A-Za-z.]+$" "letters, digits and dots")
tavelin_check_setting(TAVELIN_SITE_HOST "^${label}(\\.${label})*$" "a bare host name")
tavelin_check_setting(TAVELIN_CONTACT_ADDRESS "^[A-Za-z0-9._%+-]+@${label}(\\.${label})*$" "an e-mail address")
tavelin_check_setting(TAVELIN_UPDATE_FEED_URL "^https://${label}(\\.${label})*(:[0-9]+)?(/[A-Za-z0-9._~%/-]*)?$"
  "an https address")
tavelin_check_setting(TAVELIN_UPDATE_PUBLIC_KEY "^[A-Za-z0-9+/]+=*$" "base64 text")
if(TAVELIN_SITE_HOST)
  string(LENGTH "${TAVELIN_SITE_HOST}" length)
  if(length GREATER 253)
    message(FATAL_ERROR "TAVELIN_SITE_HOST is longer than a host name can be")
  endif()
endif()
