# cmake -DFROM=<samples folder> -DTO=<data folder> -P CopySamples.cmake
# Copies every sample that the data folder does not hold yet; existing files are never replaced.
file(MAKE_DIRECTORY "${TO}")
file(GLOB samples "${FROM}/*")
foreach(sample IN LISTS samples)
  get_filename_component(name "${sample}" NAME)
  if(NOT EXISTS "${TO}/${name}")
    file(COPY "${sample}" DESTINATION "${TO}")
  endif()
endforeach()
