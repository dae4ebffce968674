# The three addresses the program talks to are fixed per build. The defaults point at
# the local platform simulator so that a fresh checkout runs end to end.
set(QB_BACKEND_URL "http://127.0.0.1:4780" CACHE STRING "Platform back end origin (GraphQL, report, live-test hub)")
set(QB_AUTH_URL "http://127.0.0.1:4780" CACHE STRING "Auth service base address")
set(QB_AUTH_KEY "sb_publishable_QuillBaySimulatorDemoKey4780abc" CACHE STRING "Auth service publishable client key")

# Anything but HTTPS would send passwords and tokens in the clear; loopback is the one
# exception, for the simulator and tests.
function(qb_require_safe_address name value)
  string(TOLOWER "${value}" lowered)
  if(lowered MATCHES "^https://[^/]")
    return()
  endif()
  if(lowered MATCHES "^http://(127\\.[0-9]+\\.[0-9]+\\.[0-9]+|localhost|\\[::1\\])(:[0-9]+)?(/.*)?$")
    return()
  endif()
  message(FATAL_ERROR
    "${name} is \"${value}\": it must be an https:// address, or an http:// address on "
    "loopback (127.x.x.x, localhost, [::1]) for local testing.")
endfunction()

qb_require_safe_address(QB_BACKEND_URL "${QB_BACKEND_URL}")
qb_require_safe_address(QB_AUTH_URL "${QB_AUTH_URL}")
if(QB_AUTH_KEY STREQUAL "")
  message(FATAL_ERROR "QB_AUTH_KEY is empty: set the auth service's publishable client key.")
endif()
