# The build-time settings, as one generated header that every target needing them links to.
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/sorvane/BuildSettings.h @ONLY)
add_library(sorvane_settings INTERFACE)
target_include_directories(sorvane_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)

# The internet layer's limits as compile definitions of `target`; platform/net/Limits.cpp reads
# them.
function(sorvane_net_limits target connect_ms stall_ms max_body_bytes low_speed_bytes_per_s low_speed_time_s)
  target_compile_definitions(${target} PRIVATE
    SORVANE_NET_CONNECT_TIMEOUT_MS=${connect_ms}
    SORVANE_NET_STALL_TIMEOUT_MS=${stall_ms}
    SORVANE_NET_MAX_BODY_BYTES=${max_body_bytes}
    SORVANE_NET_LOW_SPEED_BYTES_PER_S=${low_speed_bytes_per_s}
    SORVANE_NET_LOW_SPEED_TIME_S=${low_speed_time_s})
endfunction()
